/*
 * Checks that the lock nests within a thread, is released by exceptions, passes to a waiting
 * thread before its last holder, and is fully let go by a waiting Condition. Lock holds it for a
 * scope and mutex for one call.
 */
#include "common/contract/threads_common.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "src/platform/error.h"
#include "src/platform/files.h"

namespace velkaro::Threads_common {
namespace {

TEST(Lock, IsHeldUntilTheOutermostCallEnds) {
  constexpr int rounds = 500;
  int count = 0;
  const auto count_up = [&] {
    for (int i = 0; i < rounds; ++i) {
      const Lock outer;
      const int seen = mutex([&] { return count; });
      // Yielding between the read and the write lets another thread spoil the count if the end of
      // the inner call had released the lock.
      std::this_thread::yield();
      count = seen + 1;
    }
  };
  {
    const std::jthread a(count_up);
    const std::jthread b(count_up);
    const std::jthread c(count_up);
  }
  EXPECT_EQ(count, 3 * rounds);
}

TEST(Lock, IsReleasedByAnError) {
  EXPECT_THROW(mutex([] { mutex([] { throw Failure("no"); }); }), Failure);
  std::jthread([] { const Lock lock; }).join();
}

bool is_asleep(pid_t thread) {
  const std::string status = read_file("/proc/self/task/" + std::to_string(thread) + "/status");
  return status.find("(sleeping)") != std::string::npos;
}

TEST(Lock, GoesToAWaitingThreadBeforeItsLastHolder) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<pid_t> asking = 0;
    bool served = false;
    // Declared after asking and served, so it is joined before the variables it uses are
    // destroyed.
    std::jthread waiter;
    // The lock stays held until the waiter sleeps, so that the next request competes with a thread
    // already waiting.
    mutex([&] {
      waiter = std::jthread([&] {
        asking = gettid();
        mutex([&] { served = true; });
      });
      while (asking == 0 || !is_asleep(asking)) std::this_thread::yield();
    });
    ASSERT_TRUE(mutex([&] { return served; }));
  }
}

TEST(Condition, LetsGoOfANestedLockWhileItWaits) {
  Condition changed;
  bool done = false;
  const Lock outer;
  const Lock inner;
  const std::jthread worker([&] {
    const Lock lock;
    done = true;
    changed.notify();
  });
  // The worker needs the lock to set done, so a wait that released only one of the two levels
  // would never end.
  changed.wait_until([&] { return done; });
  EXPECT_TRUE(mutex([&] { return done; }));
}

}  // namespace
}  // namespace velkaro::Threads_common
