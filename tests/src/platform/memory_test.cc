#include "src/platform/memory.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(HeapStart, AddsHugePagesOnceAndTakesThemOutAgain) {
  const struct {
    const char* given;
    const char* then;
    bool restart;
  } cases[] = {
      {"", "glibc.malloc.hugetlb=1", true},
      {"glibc.mem.tagging=1", "glibc.mem.tagging=1:glibc.malloc.hugetlb=1", true},
      // Started again, the programs that it starts are given what it was given.
      {"glibc.malloc.hugetlb=1", "", false},
      {"glibc.mem.tagging=1:glibc.malloc.hugetlb=1", "glibc.mem.tagging=1", false},
      // The user's own choice stands.
      {"glibc.malloc.hugetlb=2", "glibc.malloc.hugetlb=2", false},
      {"glibc.malloc.hugetlb=0:glibc.mem.tagging=1", "glibc.malloc.hugetlb=0:glibc.mem.tagging=1",
       false},
  };
  for (const auto& [given, then, restart] : cases) {
    const HeapStart start = heap_start(given);
    EXPECT_EQ(start.tunables, then) << given;
    EXPECT_EQ(start.restart, restart) << given;
    if (!restart) continue;
    const HeapStart again = heap_start(start.tunables);
    EXPECT_FALSE(again.restart) << given;
    EXPECT_EQ(again.tunables, given);
  }
}

}  // namespace
}  // namespace velkaro
