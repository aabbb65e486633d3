// Memory that runs out while a context file is opened, or while the update thread fills in the
// index of one that has been opened. A failed open leaves the context in force as it was, down to
// the identifiers and the terms that belong to the process; an index that could not be filled is
// filled later. Either way the context answers as before, and objects can be made by hand.
#include <gmock/gmock.h>

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "tests/common/context/library.h"
#include "tests/support/failing_allocations.h"

namespace velkaro {
namespace {

using Threads_common::Lock;

class OpenOutOfMemory : public Library, public testing::WithParamInterface<bool> {
 protected:
  OpenOutOfMemory() {
    furnish();
    const Lock lock;  // so that the file keeps an update pending
    context.make_obj(descr("Pending"), Prop::All());
    context.save("opened");
  }

  // Another context, whose identifiers have a gap and whose terms are others.
  void replace_with_another() {
    context.wait_updates();
    context.init();
    const ObjectId gone = context.add("Mine, n = 1");
    context.add("Mine, n = 2");
    context.remove_obj(gone);
    axiom("Mine", "Kept");
    context.wait_updates();
  }
};

TEST_P(OpenOutOfMemory, LeavesTheContextAsItWasAndObjectsCanBeMade) {
  const bool all_after = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  replace_with_another();
  context.save("in_force");
  const std::string in_force = files.read("in_force.neb");
  const ObjectId next = context.add("Made");
  context.load("in_force");

  std::size_t n = 1;
  for (;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    std::exception_ptr thrown;
    {
      const Lock lock;
      FailingAllocations::fail_at(n, all_after);
      try {
        context.load("opened");
      } catch (...) {
        thrown = std::current_exception();
      }
      FailingAllocations::stop();
    }
    if (!FailingAllocations::failed()) break;
    if (!thrown) {  // what ran out was not needed
      context.load("in_force");
      continue;
    }
    try {
      std::rethrow_exception(thrown);
    } catch (const Failure& error) {
      ASSERT_STREQ(error.what(),
                   "Memory ran out while opening the file, so the context is as it was.");
    } catch (const std::bad_alloc&) {
      ASSERT_TRUE(all_after) << "only when nothing is left for the message";
    }
    context.save("after");
    ASSERT_EQ(files.read("after.neb"), in_force);
    ASSERT_EQ(context.add("Made"), next);
    ASSERT_EQ(context.count("Made"), 1);
    context.load("in_force");
  }
  EXPECT_GT(n, 100U);
  context.wait_updates();
  EXPECT_EQ(context.count("Pending"), 1);
  EXPECT_EQ(context.count("Good"), 1);
}

// The update thread fills in the index of an opened context while nothing else is to be done.
TEST_P(OpenOutOfMemory, WhileTheIndexIsFilledLeavesItToBeFilledLater) {
  const bool all_after = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  std::string entries;
  for (int i = 0; i < 200; ++i) {
    entries += entry("k" + std::to_string(i), "title = {Word" + std::to_string(i % 7) + " " +
                                                  std::to_string(i) + "}, author = {Author" +
                                                  std::to_string(i % 11) +
                                                  "}, year = " + std::to_string(1900 + i));
  }
  files.write("many.bib", entries);
  context.import_file(files / "many.bib");
  context.save("indexed_later");
  const auto answers = [&] {
    std::vector<int> counts;
    for (const char* query : {"all", "title", R"(title contains "Word3")", R"(author is "Author4")",
                              "year in 1950 .. 1999", "Good", "Made"}) {
      counts.push_back(context.count(query));
    }
    return counts;
  };
  const std::vector<int> before = answers();

  for (const std::size_t n : {1, 2, 3, 10, 100, 1000}) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    {
      const Lock lock;
      context.load("indexed_later");
      FailingAllocations::fail_at(n, all_after, true);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!FailingAllocations::failed() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(FailingAllocations::failed());
    FailingAllocations::stop();
    ASSERT_EQ(answers(), before);
    context.add("Made, year = 1950");
    EXPECT_EQ(context.count("Made"), 1);
    EXPECT_EQ(context.count("year in 1950 .. 1999"), before[4] + 1);
  }
}

// Indexing that ran out is put off for a second, rather than tried again at once to run out again.
// The steady clock stands an hour back, so that the update thread's wait for the end of the pause
// is over at once, and it asks the time again and again while it pauses. Each time that the clock
// is set, three readings take the thread through a whole round of its work with the new time.
TEST_P(OpenOutOfMemory, PausesIndexingForASecondAfterRunningOut) {
  using namespace std::chrono_literals;
  const bool all_after = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  context.wait_updates();
  context.save("to_index");
  const auto ran_out = std::chrono::steady_clock::now() - 1h;
  platform.set_steady_clock(ran_out);
  {
    const Lock lock;
    context.load("to_index");
    FailingAllocations::fail_at(1, all_after, true);
  }
  ASSERT_TRUE(platform.steady_clock_read(3));
  ASSERT_TRUE(FailingAllocations::failed());

  for (const auto& [later, tried] : {std::pair{999ms, false}, {1000ms, true}}) {
    SCOPED_TRACE(std::to_string(later.count()) + " ms later");
    FailingAllocations::fail_at(1, all_after, true);
    platform.set_steady_clock(ran_out + later);
    ASSERT_TRUE(platform.steady_clock_read(3));
    EXPECT_EQ(FailingAllocations::failed(), tried);
  }
  FailingAllocations::stop();
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, OpenOutOfMemory, testing::Bool(),
                         [](const auto& info) { return info.param ? "AndAllAfter" : "Once"; });

}  // namespace
}  // namespace velkaro
