/*
 * Serves one process-wide mutex in ticket order; a nested Lock neither takes nor releases it,
 * since a second ticket would wait forever.
 */
#include "common/contract/threads_common.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace velkaro::Threads_common {
namespace {

// A mutex that serves threads by ticket, and knows which of them holds it.
class FairMutex {
 public:
  void lock() {
    std::unique_lock guard(tickets_);
    const std::uint64_t ticket = next_ticket_++;
    turn_.wait(guard, [&] { return now_serving_ == ticket; });
    owner_ = std::this_thread::get_id();
  }

  void unlock() {
    const std::lock_guard guard(tickets_);
    owner_ = std::thread::id();
    ++now_serving_;
    // Each waiter wants its own ticket, so waking just one could rouse the wrong thread and leave
    // the next asleep.
    turn_.notify_all();
  }

  bool held_by_this_thread() const { return owner_ == std::this_thread::get_id(); }

 private:
  std::mutex tickets_;
  std::condition_variable turn_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t now_serving_ = 0;
  std::atomic<std::thread::id> owner_;
};

FairMutex& m() {
  static FairMutex the_lock;
  return the_lock;
}

}  // namespace

Lock::Lock() : outermost_(!m().held_by_this_thread()) {
  if (outermost_) m().lock();
}

Lock::~Lock() {
  if (outermost_) m().unlock();
}

// Waiting unlocks the mutex itself, so nested Locks do not keep it held.
void Condition::wait_until(const std::function<bool()>& holds) { changed_.wait(m(), holds); }

void Condition::wait_until(const std::function<bool()>& holds,
                           std::chrono::steady_clock::time_point deadline) {
  // Relocking takes a new ticket, so the return can come after the deadline.
  changed_.wait_until(m(), deadline, holds);
}

}  // namespace velkaro::Threads_common
