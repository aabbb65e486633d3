#include "common/contract/threads_common.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "src/platform/error.h"

namespace velkaro::Threads_common {
namespace {

TEST(Lock, IsHeldUntilTheOutermostCallEnds) {
  constexpr int rounds = 500;
  int count = 0;
  const auto count_up = [&] {
    for (int i = 0; i < rounds; ++i) {
      const Lock outer;
      const int seen = mutex([&] { return count; });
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

TEST(Lock, GoesToAWaitingThreadBeforeItsLastHolder) {
  int overtaken = 0;
  constexpr int rounds = 20;
  for (int round = 0; round < rounds; ++round) {
    std::atomic<bool> asking = false;
    bool served = false;
    std::jthread waiter;
    mutex([&] {
      waiter = std::jthread([&] {
        asking = true;
        mutex([&] { served = true; });
      });
      while (!asking) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    if (!mutex([&] { return served; })) ++overtaken;
  }
  // Nothing shows that a thread has joined the queue, so a few may have been too slow to.
  EXPECT_LT(overtaken, rounds / 2);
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
  changed.wait_until([&] { return done; });
  EXPECT_TRUE(mutex([&] { return done; }));
}

}  // namespace
}  // namespace velkaro::Threads_common
