#include "src/platform/memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace velkaro {

void tune_allocator() {
#ifdef __GLIBC__
  // With an arena of its own, the update thread could not reuse the memory of the updates that it
  // has applied, and would get its own from the system a page at a time. With one, all the memory
  // comes from the one heap that use_huge_pages has advised.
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

// A sanitizer's allocator keeps a heap of its own, which the setting does not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELKARO_OWN_HEAP
#endif
#endif

namespace {

[[maybe_unused]] constexpr std::string_view tunables_variable = "GLIBC_TUNABLES";
constexpr std::string_view huge_heap = "glibc.malloc.hugetlb=1";

[[maybe_unused]] void set_tunables(const std::string& value) {
  if (value.empty()) {
    unsetenv(tunables_variable.data());
  } else {
    setenv(tunables_variable.data(), value.c_str(), 1);
  }
}

}  // namespace

bool huge_pages_on_request() {
  std::string modes;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), modes);
  return modes.find("[madvise]") != std::string::npos;
}

HeapStart heap_start(std::string_view tunables) {
  const std::string ours(huge_heap);
  const std::string given(tunables);
  if (given == ours) return {"", false};
  // Started again: what the first start added goes, and what was there before stays.
  if (given.ends_with(":" + ours)) return {given.substr(0, given.size() - ours.size() - 1), false};
  // The user's own choice of the heap's pages stands.
  if (given.find("glibc.malloc.hugetlb=") != std::string::npos) return {given, false};
  return {given.empty() ? ours : given + ":" + ours, true};
}

void use_huge_pages([[maybe_unused]] char** argv) {
#if defined(__GLIBC__) && !defined(VELKARO_OWN_HEAP)
  const char* const set = std::getenv(tunables_variable.data());
  const std::string tunables = set != nullptr ? set : "";
  const HeapStart start = heap_start(tunables);
  if (start.restart && !huge_pages_on_request()) return;
  set_tunables(start.tunables);
  if (!start.restart) return;
  execv("/proc/self/exe", argv);
  // The program cannot be found again, as in a sandbox without /proc: it goes on as it is.
  set_tunables(tunables);
#endif
}

}  // namespace velkaro
