#include "src/platform/memory.h"

#include <malloc.h>

#include <fstream>
#include <string>

#ifdef VELKARO_JEMALLOC
#include <jemalloc/jemalloc.h>

// The allocator reads these before main, as it first allocates, and does not take them from the
// environment, where the programs that we start would inherit them. Huge pages go to its metadata
// as well as to the heap. It keeps no arena for each processor: the update thread and the window
// thread take turns, and memory that one frees is reused by the other. Nor does it keep a separate
// arena for large blocks: the address space that such an arena takes and keeps is then not there
// for the one heap, and under a limit on address space an import of 100,000 entries needed 70 MB
// more for it.
[[gnu::used]] const char* malloc_conf =
    "thp:always,metadata_thp:always,narenas:1,oversize_threshold:0";
#endif

namespace velkaro {

void tune_allocator() {
#if defined(__GLIBC__) && !defined(VELKARO_JEMALLOC)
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
#ifdef VELKARO_JEMALLOC
  static_assert(MALLCTL_ARENAS_ALL == 4096);
  mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
#elif defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool huge_pages_on_request() {
  std::string modes;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
  return modes.find("[madvise]") != std::string::npos;
}

}  // namespace velkaro
