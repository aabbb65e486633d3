// The address space of this process, for tests that run out of memory under a real limit.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace velkaro {

// A sanitizer's shadow memory takes terabytes of address space, and its heap is its own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool sanitized_heap = true;
#else
inline constexpr bool sanitized_heap = false;
#endif
#else
inline constexpr bool sanitized_heap = false;
#endif

inline constexpr std::size_t megabyte = std::size_t{1} << 20;

// The bytes of address space that this process takes, in the kernel's count.
inline std::size_t address_space() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// Lets the process take this many bytes of address space more than it has. False if it cannot.
inline bool limit_address_space(std::size_t room) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = address_space() + room;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace velkaro
