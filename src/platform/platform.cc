/*
 * Carries out each operation with the system or library call behind it, on whichever platform a
 * shared atomic pointer names. The pointer starts at the real system, and an override swaps it and
 * later puts the previous one back. Starting a program also arranges for somebody to wait for it,
 * either the caller or a detached thread.
 */
#include "src/platform/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

namespace velkaro {
namespace {

// Set up on first use, so it also works for a caller that runs before main.
std::atomic<Platform*>& platform_in_force() {
  static Platform real;
  static std::atomic<Platform*> in_force = &real;
  return in_force;
}

// A signal can interrupt the wait; giving up then would leave a zombie.
void reap(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

Platform::Override::Override(Platform& platform)
    : previous_(platform_in_force().exchange(&platform)) {}

// Overrides must end in the reverse order of their start, or one would put back a platform whose
// own override is over.
Platform::Override::~Override() { platform_in_force() = previous_; }

Platform& Platform::current() { return *platform_in_force(); }

std::time_t Platform::now() { return std::time(nullptr); }

std::chrono::steady_clock::time_point Platform::steady_now() {
  return std::chrono::steady_clock::now();
}

std::string Platform::os_type() {
#ifdef __CYGWIN__
  return "Cygwin";
#else
  return "Unix";
#endif
}

void Platform::launch(const std::vector<std::string>& command, Launch how) {
  // The call wants pointers to writable characters, ended by a null, so it gets a copy. The words
  // must not change once their pointers are taken.
  std::vector<std::string> words = command;
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  pid_t child = 0;
  if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return;
  if (how == Launch::and_wait) {
    reap(child);
  } else {
    // The thread shares nothing with us, and must not hold up our exit while the program runs.
    try {
      std::thread(reap, child).detach();
    } catch (const std::system_error&) {
      // Killed first, as the wait would otherwise last as long as the program runs.
      kill(child, SIGKILL);
      reap(child);
      throw;
    }
  }
}

int Platform::open(const std::string& path, int flags, mode_t mode) {
  // Keeps the descriptor from being inherited by the programs that launch starts.
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

ssize_t Platform::write(int file, std::string_view bytes) {
  return ::write(file, bytes.data(), bytes.size());
}

int Platform::chmod(int file, mode_t mode) { return ::fchmod(file, mode); }

int Platform::sync(int file) { return ::fsync(file); }

int Platform::close(int file) { return ::close(file); }

int Platform::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

int Platform::fstat(int file, struct stat& status) { return ::fstat(file, &status); }

int Platform::lstat(const std::string& path, struct stat& status) {
  return ::lstat(path.c_str(), &status);
}

// Takes the time through the platform in force, so an override decides it here too.
std::tm local_time() {
  const std::time_t now = Platform::current().now();
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace velkaro
