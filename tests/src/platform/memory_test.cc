#include "src/platform/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "src/platform/reserve.h"
#include "tests/support/address_space.h"

namespace velkaro {
namespace {

// The bytes of anonymous memory that this process has in huge pages.
std::size_t in_huge_pages() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("AnonHugePages:")) return std::stoul(line.substr(14)) * 1024;
  }
  return 0;
}

// Where the system gives huge pages only on request, the heap has to ask for them itself, from the
// first block on. A sanitizer's heap is its own.
TEST(Heap, IsKeptInHugePages) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  std::string modes;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
  if (modes.empty() || modes.find("[never]") != std::string::npos) {
    GTEST_SKIP() << "no huge pages on this system";
  }
  tune_allocator();
  const std::size_t before = in_huge_pages();
  constexpr std::size_t size = std::size_t{64} << 20;
  const auto block = std::make_unique<char[]>(size);
  std::memset(block.get(), 1, size);
  EXPECT_GE(in_huge_pages() - before, size / 2);
}

// Room for blocks to come, from the allocator's free space and beyond it: it grows both when a
// freed block is kept for reuse and when its address space goes back.
std::int64_t room() {
  return static_cast<std::int64_t>(free_heap_space()) - static_cast<std::int64_t>(address_space());
}

// The profile's figure for the heap, and the room that the reserve sees, both come from the
// allocator's own count: one that the allocator in use does not keep would read nothing. A block
// that is freed makes room, whether the allocator gives its address space back or keeps it free.
TEST(Heap, CountsWhatItHoldsAndWhatItFrees) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  constexpr std::size_t size = std::size_t{64} << 20;
  const std::size_t held_before = heap_size();
  auto block = std::make_unique<char[]>(size);
  std::memset(block.get(), 1, size);
  EXPECT_GE(heap_size(), held_before + size);

  const std::int64_t room_before = room();
  block.reset();
  EXPECT_GE(room() - room_before, static_cast<std::int64_t>(size));
}

// The room held back for running out is one block, taken once however often it is asked for, and
// given back to the heap whole when it is let go.
TEST(Reserve, IsOneBlockThatGoesBackToTheHeap) {
  Reserve::release();
  const std::size_t held_before = heap_size();
  Reserve::hold();
  Reserve::hold();
  ASSERT_TRUE(Reserve::held());
  if (!sanitized_heap) {
    EXPECT_GE(heap_size(), held_before + Reserve::largest_size);
    EXPECT_LT(heap_size(), held_before + 2 * Reserve::largest_size);
  }

  const std::int64_t room_before = room();
  EXPECT_TRUE(Reserve::release());
  EXPECT_FALSE(Reserve::held());
  if (!sanitized_heap) {
    EXPECT_GE(room() - room_before, static_cast<std::int64_t>(Reserve::largest_size));
  }
  EXPECT_FALSE(Reserve::release());
  Reserve::hold();
  EXPECT_TRUE(Reserve::held());
  Reserve::release();
}

// Exits with 0 if a block of this size is made, and with 1 if the allocation throws.
[[noreturn]] void exit_with_whether_it_fits(std::size_t size) {
  try {
    // Called by name, since the compiler may leave out a new-expression whose block nothing uses.
    ::operator delete(::operator new(size));
  } catch (const std::bad_alloc&) {
    std::_Exit(1);
  }
  std::_Exit(0);
}

// Under a limit on address space, a block that is freed and kept for reuse must not stand in the
// way of a larger one that would fit once it is given back.
[[noreturn]] void allocate_past_a_freed_block() {
  tune_allocator();
  if (!limit_address_space(100 * megabyte)) std::_Exit(2);
  // Small blocks, which the allocator keeps once they are freed, unlike a large one. One in each
  // megabyte stays, so that what is kept free lies in pieces.
  std::vector<std::unique_ptr<char[]>> small;
  small.reserve(56 * megabyte / 256);
  while (small.size() < small.capacity()) small.push_back(std::make_unique<char[]>(256));
  std::vector<std::unique_ptr<char[]>> kept;
  for (std::size_t i = 0; i < small.size(); i += megabyte / 256)
    kept.push_back(std::move(small[i]));
  small.clear();
  exit_with_whether_it_fits(72 * megabyte);
}

TEST(Heap, AnAllocationThatFindsNoRoomTakesBackWhatIsKeptFree) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocate_past_a_freed_block(), ::testing::ExitedWithCode(0), "");
}

// Under a limit on address space, a block that can never fit fails, once what is kept free has been
// given back. The alarm ends a process that would try for good.
[[noreturn]] void allocate_beyond_the_limit() {
  alarm(30);
  tune_allocator();
  if (!limit_address_space(100 * megabyte)) std::_Exit(2);
  ::operator delete(::operator new(64 * megabyte));
  exit_with_whether_it_fits(200 * megabyte);
}

// A user's settings for the allocator, from the environment, come after the program's own: some
// keep address space that a purge does not give back.
TEST(Heap, AnAllocationThatCanNeverFitFailsWhateverTheAllocatorKeeps) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* settings : {"", "retain:true", "dss:primary", "retain:true,dss:primary"}) {
    setenv("MALLOC_CONF", settings, 1);
    EXPECT_EXIT(allocate_beyond_the_limit(), ::testing::ExitedWithCode(1), "") << settings;
  }
  unsetenv("MALLOC_CONF");
}

}  // namespace
}  // namespace velkaro
