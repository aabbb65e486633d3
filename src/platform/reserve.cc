#include "src/platform/reserve.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "src/platform/memory.h"

namespace velkaro::Reserve {
namespace {

void* block = nullptr;

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The address space that the process takes now, from the kernel's own count.
std::size_t address_space() {
  std::size_t pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * page_size();
}

// The size that the room is to have, or nothing if the limit leaves too little for it. What the
// limit leaves beside the address space in use counts, and so does the address space that the heap
// keeps free for its own reuse.
std::size_t room_size() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return largest_size;
  const std::size_t size = std::min<std::size_t>(largest_size, limit.rlim_cur / 16);
  return address_space() + 2 * size <= limit.rlim_cur + free_heap_space() ? size : 0;
}

// Pages of the block that the heap handed over already touched go back to the system. The edges
// stay as they are: the allocator may keep its own records beside a block.
void untouch(void* room, std::size_t size) {
  const std::size_t page = page_size();
  const std::size_t lead = (page - reinterpret_cast<std::uintptr_t>(room) % page) % page;
  if (size <= lead) return;
  const std::size_t length = (size - lead) / page * page;
  if (length > 0) madvise(static_cast<char*>(room) + lead, length, MADV_DONTNEED);
}

}  // namespace

void hold() {
  if (block != nullptr) return;
  const std::size_t size = room_size();
  if (size == 0) return;
  block = std::malloc(size);
  if (block != nullptr) untouch(block, size);
}

bool release() {
  if (block == nullptr) return false;
  std::free(block);
  block = nullptr;
  return true;
}

bool held() { return block != nullptr; }

}  // namespace velkaro::Reserve
