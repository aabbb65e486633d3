/*
 * Lets a test steer what the code under test sees of the system. File operations ask fails first,
 * which counts down to the chosen one and makes it return -1; the others go on to Platform, except
 * sync, which does nothing. The steady clock has its own lock and condition variable, so that a
 * test can wait for other threads to read it.
 */
#include "tests/support/fake_platform.h"

#include <cerrno>
#include <system_error>

namespace velkaro {

void FakePlatform::set_steady_clock(std::chrono::steady_clock::time_point at) {
  const std::lock_guard lock(steady_guard_);
  steady_ = at;
  steady_reads_ = 0;
}

bool FakePlatform::steady_clock_read(int times) {
  std::unique_lock lock(steady_guard_);
  // The count is checked under the lock before any waiting, so reads that came earlier are not
  // missed.
  return steady_read_.wait_for(lock, std::chrono::minutes(1),
                               [&] { return steady_reads_ >= times; });
}

std::chrono::steady_clock::time_point FakePlatform::steady_now() {
  const std::lock_guard lock(steady_guard_);
  // Reads of the running clock are not counted.
  if (!steady_) return Platform::steady_now();
  ++steady_reads_;
  steady_read_.notify_all();
  return *steady_;
}

bool FakePlatform::fails() {
  // After fail_operation(3) two operations pass and the third fails. The counter is then 0, so
  // later ones pass again.
  if (!failure_pending() || --until_failure_ > 0) return false;
  errno = EIO;
  return true;
}

void FakePlatform::launch(const Command& command, Launch /*how*/) {
  if (launch_fails) throw std::system_error(EAGAIN, std::generic_category());
  launched.push_back(command);
}

int FakePlatform::open(const std::string& path, int flags, mode_t mode) {
  return fails() ? -1 : Platform::open(path, flags, mode);
}

// Writes come up short, as they may, so that a failure can also strike in the middle of a file.
ssize_t FakePlatform::write(int file, std::string_view bytes) {
  constexpr std::size_t shortest = 256;
  // Up to 512 bytes go out whole; of 1000 bytes only 756 do, and the caller must write the rest.
  return fails() ? -1 : Platform::write(file, bytes.substr(0, bytes.size() / 2 + shortest));
}

int FakePlatform::chmod(int file, mode_t mode) {
  return fails() ? -1 : Platform::chmod(file, mode);
}

// A test's files need not survive a power cut.
int FakePlatform::sync(int /*file*/) { return fails() ? -1 : 0; }

int FakePlatform::close(int file) {
  // The file is really closed even when a failure is reported, so no descriptor leaks.
  const int result = Platform::close(file);
  return fails() ? -1 : result;
}

int FakePlatform::rename(const std::string& from, const std::string& to) {
  return fails() ? -1 : Platform::rename(from, to);
}

int FakePlatform::fstat(int file, struct stat& status) {
  return fails() ? -1 : Platform::fstat(file, status);
}

int FakePlatform::lstat(const std::string& path, struct stat& status) {
  return fails() ? -1 : Platform::lstat(path, status);
}

}  // namespace velkaro
