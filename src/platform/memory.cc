#include "src/platform/memory.h"

#include <malloc.h>
#include <pthread.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <string>

#ifdef VELKARO_JEMALLOC
#include <jemalloc/jemalloc.h>

// The allocator reads these before main, as it first allocates, and does not take them from the
// environment, where the programs that we start would inherit them. Huge pages go to its metadata
// as well as to the heap. It keeps no arena for each processor: the update thread and the window
// thread take turns, and memory that one frees is reused by the other. Nor does it keep a separate
// arena for large blocks: the address space that such an arena takes and keeps is then not there
// for the one heap. And it keeps no address space once its pages are purged: it takes from the
// system what each block needs, not in growing steps, and what it gives back on a purge, as when a
// context is closed, is there again for whatever needs it next under a limit on address space,
// such as the load of a file or the room held back for running out.
[[gnu::used]] const char* malloc_conf =
    "thp:always,metadata_thp:always,narenas:1,oversize_threshold:0,retain:false";
#endif

namespace velkaro {
namespace {

#ifdef VELKARO_JEMALLOC

// The allocator's statistics are a snapshot, taken anew when its epoch is advanced.
void refresh_statistics() {
  std::uint64_t epoch = 1;
  mallctl("epoch", nullptr, nullptr, &epoch, sizeof epoch);
}

std::size_t statistic(const char* name) {
  std::size_t value = 0;
  std::size_t length = sizeof value;
  return mallctl(name, &value, &length, nullptr, 0) == 0 ? value : 0;
}

// Freed pages wait as dirty, then as muzzy, until they are purged.
std::size_t purgeable_space() {
  refresh_statistics();
  const std::size_t pages =
      statistic("stats.arenas.4096.pdirty") + statistic("stats.arenas.4096.pmuzzy");
  return pages * statistic("arenas.page");
}

#else

// The C library's allocator gives back what it frees at its top by itself.
std::size_t purgeable_space() { return 0; }

#endif

// The new-handler. Operator new calls it in a loop while an allocation finds no room, until the
// allocation succeeds or this throws. What the allocator keeps free may lie in pieces too small for
// the block, and yet take the address space that a limit leaves: given back, that room is there to
// map the block. Some of what it keeps free, a purge cannot give back (address space that it
// retains, or memory from the data segment), so the loop ends as soon as a purge gives back nothing
// more: mostly at the second call, once the first has purged all.
void give_back_free_memory() {
  const std::size_t kept = purgeable_space();
  if (kept == 0) throw std::bad_alloc();
  release_free_memory();
  if (purgeable_space() >= kept) throw std::bad_alloc();
}

}  // namespace

void tune_allocator() {
  std::set_new_handler(give_back_free_memory);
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

void tune_thread_stacks() {
#if defined(__GLIBC__) && !defined(VELKARO_SANITIZED)
  constexpr std::size_t stack_size = std::size_t{2} << 20;
  pthread_attr_t attributes;
  if (pthread_getattr_default_np(&attributes) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&attributes, &size) == 0 && size > stack_size) {
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_setattr_default_np(&attributes);
  }
  pthread_attr_destroy(&attributes);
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

#ifdef VELKARO_JEMALLOC

std::size_t heap_size() {
  refresh_statistics();
  return statistic("stats.mapped");
}

// Address space that the allocator retains once its pages are purged counts too.
std::size_t free_heap_space() { return purgeable_space() + statistic("stats.retained"); }

#else

std::size_t heap_size() {
#ifdef __GLIBC__
  const struct mallinfo2 heap = mallinfo2();
  return heap.arena + heap.hblkhd;
#else
  return 0;
#endif
}

// The C library's allocator gives what it frees at its top back to the system.
std::size_t free_heap_space() { return 0; }

#endif

bool huge_pages_on_request() {
  std::string modes;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
  return modes.find("[madvise]") != std::string::npos;
}

}  // namespace velkaro
