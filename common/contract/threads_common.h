// The one lock of the process. Whatever reads or changes the context holds it.
//
// It is re-entrant, and fair: threads get it in the order they asked, so the update thread, which
// takes it again and again, cannot keep the window waiting for longer than one update.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>

namespace velkaro::Threads_common {

// Holds the lock for as long as it lives. Only a thread's outermost Lock releases it.
class Lock {
 public:
  Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock();

 private:
  bool outermost_;
};

// Runs f under the lock.
template <class F>
auto mutex(F f) {
  const Lock lock;
  return f();
}

// Something to wait for that only changes under the lock.
class Condition {
 public:
  // The caller holds the lock. It is released while waiting, and held again on return.
  void wait_until(const std::function<bool()>& holds);
  // The same, and it returns at the deadline too.
  void wait_until(const std::function<bool()>& holds,
                  std::chrono::steady_clock::time_point deadline);
  void notify() { changed_.notify_all(); }

 private:
  std::condition_variable_any changed_;
};

}  // namespace velkaro::Threads_common
