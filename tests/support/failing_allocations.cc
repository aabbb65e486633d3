/*
 * Replaces the global operator new so that a chosen allocation throws bad_alloc. Each operator
 * hands its return address to allocate, which asks fails whether this allocation is due before it
 * turns to the C heap. fail_at arms a countdown that all threads share, and stop disarms it. Under
 * ThreadSanitizer the operators are left out and available returns false.
 */
#include "tests/support/failing_allocations.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace velkaro::FailingAllocations {
namespace {

// These are atomic because allocating threads read them while a test sets them.
std::atomic<std::size_t> countdown = 0;  // 0 when nothing is to fail
std::atomic<bool> persistent = false;
std::atomic<bool> hit = false;
std::atomic<std::thread::id> spared;  // the thread whose allocations do not count

// RE2 is not written to survive an allocation that fails inside it, and what is tested here is our
// own code, so its allocations are spared.
[[maybe_unused]] bool in_re2(const void* caller) {
  // dladdr finds the shared object that holds the return address, so the match goes by the file
  // name of the library that made the call.
  Dl_info info;
  return dladdr(caller, &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "libre2") != nullptr;
}

[[maybe_unused]] bool fails(const void* caller) {
  // An allocation made while nothing is armed ends here, before the costly lookup of its caller.
  // Spared allocations also return before the countdown is touched, so they use up no number.
  if (countdown.load(std::memory_order_relaxed) == 0) return false;
  if (spared.load(std::memory_order_relaxed) == std::this_thread::get_id()) return false;
  if (in_re2(caller)) return false;
  std::size_t left = countdown.load(std::memory_order_relaxed);
  while (left > 0) {
    // A failed exchange reloads left, so two threads cannot take the same number. Armed with 3,
    // the count goes 3, 2, 1, and the allocation that finds 1 is the one to fail.
    if (countdown.compare_exchange_weak(left, left - 1)) {
      if (left != 1) return false;
      hit = true;
      // Back at 1, the countdown makes the next allocation that counts fail as well.
      if (persistent) countdown = 1;
      return true;
    }
  }
  return false;
}

[[maybe_unused]] void* allocate(const void* caller, std::size_t size, std::size_t alignment = 0) {
  if (fails(caller)) throw std::bad_alloc();
  // malloc may answer a size of 0 with null, but operator new must return a real pointer.
  if (size == 0) size = 1;
  // An alignment of 0 means none was asked for. Otherwise the size is rounded up to a multiple of
  // the alignment: 100 bytes aligned to 64 become 128.
  void* p = alignment == 0
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void fail_at(std::size_t n, bool and_all_after, bool elsewhere) {
  hit = false;
  persistent = and_all_after;
  // A default id belongs to no running thread, so without elsewhere no thread is spared.
  spared = elsewhere ? std::this_thread::get_id() : std::thread::id();
  countdown = n;
}

void stop() { countdown = 0; }

bool failed() { return hit; }

}  // namespace velkaro::FailingAllocations

// ThreadSanitizer's runtime defines operator new for itself, and will not have it replaced.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELKARO_OWN_NEW
#endif
#endif

namespace velkaro::FailingAllocations {
#ifdef VELKARO_OWN_NEW
bool available() { return false; }
#else
bool available() { return true; }
#endif
}  // namespace velkaro::FailingAllocations

#ifndef VELKARO_OWN_NEW

using velkaro::FailingAllocations::allocate;

// The return address has to be taken in the operator itself; inside allocate it would point into
// the operator and not to the code that asked for memory.
void* operator new(std::size_t size) { return allocate(__builtin_return_address(0), size); }
void* operator new[](std::size_t size) { return allocate(__builtin_return_address(0), size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(__builtin_return_address(0), size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate(__builtin_return_address(0), size, static_cast<std::size_t>(alignment));
}
// This form reports failure as null, so the exception from allocate must not leave it.
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  try {
    return allocate(__builtin_return_address(0), size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  try {
    return allocate(__builtin_return_address(0), size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Memory from malloc and from aligned_alloc is released alike by free, so the forms below can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t /*alignment*/) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t /*alignment*/) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  std::free(p);
}

#endif
