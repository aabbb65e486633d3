// Taking an element out of the middle of a run splits it in two, which takes room for one more
// run. When that room cannot be had, the set must be as it was.
#include <gtest/gtest.h>

#include <new>

#include "src/sets/cis.h"
#include "tests/support/failing_allocations.h"

namespace velkaro {
namespace {

TEST(OutOfMemory, SplittingARunLeavesTheSetAsItWas) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  // The middle of the lowest, a middle and the highest run; a copy has no room to spare.
  const Cis made = {1, 2, 3, 10, 11, 12, 20, 21, 22};
  for (const int x : {2, 11, 21}) {
    SCOPED_TRACE("removing " + std::to_string(x));
    Cis set = made;
    FailingAllocations::fail_at(1);
    bool threw = false;
    try {
      set.remove(x);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    FailingAllocations::stop();
    ASSERT_TRUE(threw);
    EXPECT_EQ(set, made);
    set.remove(x);
    EXPECT_EQ(set, made.diff(Cis{x}));
  }
}

}  // namespace
}  // namespace velkaro
