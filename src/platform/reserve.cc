#include "src/platform/reserve.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace velkaro::Reserve {
namespace {

void* held = nullptr;

// The address space that the process takes now, from the kernel's own count.
std::size_t address_space() {
  std::size_t pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool leaves_room() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return address_space() + 2 * size <= limit.rlim_cur;
}

}  // namespace

void hold() {
  if (held != nullptr || !leaves_room()) return;
  void* room = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room != MAP_FAILED) held = room;
}

bool release() {
  if (held == nullptr) return false;
  munmap(held, size);
  held = nullptr;
  return true;
}

}  // namespace velkaro::Reserve
