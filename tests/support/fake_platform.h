#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "src/platform/platform.h"

namespace velkaro {

// The platform in force for as long as it lives. It records launches instead of making them, and
// can fix the clocks, pose as another system, or fail one file operation.
class FakePlatform : public Platform {
 public:
  using Command = std::vector<std::string>;

  std::optional<std::time_t> time;
  std::string system = "Unix";
  std::vector<Command> launched;
  // Makes every launch throw, as a real one does when the system has no room for its thread.
  bool launch_fails = false;
  // Makes the n-th file operation from now fail, counting from 1.
  void fail_operation(int n) { until_failure_ = n; }
  // Whether that operation is still to come.
  bool failure_pending() const { return until_failure_ > 0; }

  // Stops the steady clock at this time, for every thread, until it is set again.
  void set_steady_clock(std::chrono::steady_clock::time_point at);
  // Waits until the steady clock has been read so many times since it was last set. False if that
  // has not come within a minute, as when nothing reads it any more.
  bool steady_clock_read(int times);

  std::time_t now() override { return time ? *time : Platform::now(); }
  std::chrono::steady_clock::time_point steady_now() override;
  std::string os_type() override { return system; }
  void launch(const Command& command, Launch how) override;

  int open(const std::string& path, int flags, mode_t mode) override;
  ssize_t write(int file, std::string_view bytes) override;
  int chmod(int file, mode_t mode) override;
  int sync(int file) override;
  int close(int file) override;
  int rename(const std::string& from, const std::string& to) override;
  int fstat(int file, struct stat& status) override;
  int lstat(const std::string& path, struct stat& status) override;

 private:
  bool fails();

  int until_failure_ = 0;
  std::mutex steady_guard_;
  std::condition_variable steady_read_;
  std::optional<std::chrono::steady_clock::time_point> steady_;
  int steady_reads_ = 0;
  Override in_force_{*this};
};

}  // namespace velkaro
