// The one seam to the operating system for whatever a test may need to fix, record or break: the
// clocks, the system type, starting programs, and the steps of replacing a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// The base class is the real system. All operations may be called from any thread.
class Platform {
 public:
  enum class Launch { in_background, and_wait };

  // Puts another platform in force for as long as it lives.
  class Override {
   public:
    explicit Override(Platform& platform);
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;
    ~Override();

   private:
    Platform* previous_;
  };

  static Platform& current();

  virtual ~Platform() = default;

  // Seconds since the epoch.
  virtual std::time_t now();
  // A clock that only goes forward, for how long to wait.
  virtual std::chrono::steady_clock::time_point steady_now();

  // "Unix", "Cygwin", "Win32" or another name.
  virtual std::string os_type();

  // Starts a program, found on PATH, with exactly these arguments and no shell in between.
  // Whether it exists or succeeds is not reported. It never stays behind as a zombie: when the
  // system cannot start the thread that waits for it in the background, it is stopped at once, and
  // the std::system_error goes on to the caller.
  virtual void launch(const std::vector<std::string>& command, Launch how);

  // The system calls that change files. Like the calls themselves, they answer -1 and set errno.
  virtual int open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t write(int file, std::string_view bytes);
  virtual int chmod(int file, mode_t mode);
  virtual int sync(int file);
  virtual int close(int file);
  virtual int rename(const std::string& from, const std::string& to);
  // And those that tell which file a descriptor, or a name that is not followed, stands for.
  virtual int fstat(int file, struct stat& status);
  virtual int lstat(const std::string& path, struct stat& status);
};

// The current platform's time, broken down in the local time zone.
std::tm local_time();

}  // namespace velkaro
