#include "src/platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <vector>

namespace velkaro {

void tune_allocator() {
#ifdef __GLIBC__
  // With an arena of its own, the update thread could not reuse the memory of the updates that it
  // has applied, and would get its own from the system a page at a time.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, 4 << 20);
  // Fast bins put off merging freed blocks. After an import, the first query would pay for all of
  // it.
  mallopt(M_MXFAST, 0);
  // Setting any of these stops the thresholds from adapting, so they start where they would end up.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void release_free_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// A sanitizer's allocator keeps a heap of its own, where the room would be of no use.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELKARO_OWN_HEAP
#endif
#endif

HeapRoom::HeapRoom([[maybe_unused]] std::size_t bytes) {
#if defined(MADV_HUGEPAGE) && !defined(VELKARO_OWN_HEAP)
  constexpr std::size_t block_size = 16 << 20;  // small enough to come from the heap itself
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(bytes / block_size);
  while (blocks.size() < bytes / block_size) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[block_size]);
    if (!block) break;  // the room is only worth having while it costs nothing
    const std::size_t into_page = reinterpret_cast<std::uintptr_t>(block.get()) % getpagesize();
    madvise(block.get() - into_page, block_size + into_page, MADV_HUGEPAGE);
    blocks.push_back(std::move(block));
  }
  if (!blocks.empty()) fence_ = std::move(blocks.back());
#endif
}

}  // namespace velkaro
