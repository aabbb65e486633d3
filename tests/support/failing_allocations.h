// Allocations that fail on purpose, as they do when memory runs out.
//
// A test program that links failing_allocations.cc has its global operator new replaced: it counts
// the allocations of every thread, and throws bad_alloc for the chosen one, and for every one
// after it too if asked, until stop.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

namespace velkaro::FailingAllocations {

// False where the program cannot have operator new replaced, as under ThreadSanitizer.
bool available();

// The n-th allocation from now on fails, n from 1. With `elsewhere`, only those of the other
// threads count, such as the update thread of a context that this one waits for.
void fail_at(std::size_t n, bool and_all_after = false, bool elsewhere = false);
void stop();

// Whether the chosen allocation has come, and failed. Stopping leaves the answer as it is.
bool failed();

// Reads with each of its allocations failing in turn, from the first, until a reading needs no
// more. A reading that runs out may throw bad_alloc, or go through; either way the next one must
// give `expected`, as must the reading in which nothing failed.
template <class Read, class Result>
void expect_each_failure_left_behind_nothing(const Read& read, const Result& expected) {
  for (std::size_t n = 1;; ++n) {
    fail_at(n);
    Result result;
    try {
      result = read();
    } catch (const std::bad_alloc&) {
    }
    stop();
    if (!failed()) {
      EXPECT_EQ(result, expected);
      return;
    }
    ASSERT_EQ(read(), expected) << n;
  }
}

}  // namespace velkaro::FailingAllocations
