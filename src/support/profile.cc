/*
 * Reads the process's own resource counters and turns them into the start and end figures whose
 * difference a sampled ProfiledCall adds to its Profile.
 */
#include "src/support/profile.h"

#include <sys/resource.h>
#include <unistd.h>

#include "src/platform/memory.h"

namespace velkaro::Common {
namespace {

rusage resource_usage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

double user_seconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

}  // namespace

// Unqualified, the name would find this function itself and recurse without end.
double heap_size() { return static_cast<double>(velkaro::heap_size()); }

double utime() { return user_seconds(resource_usage()); }

std::map<std::string, Profile>& profiling_table() {
  // prof keeps references to the entries, and a std::map does not move them when others are added.
  static std::map<std::string, Profile> table;
  return table;
}

Profile ProfiledCall::usage() {
  const rusage now = resource_usage();
  // The allocator's own figures take a walk over the heap; pages touched for the first time do not.
  return {.seconds = user_seconds(now),
          .bytes = static_cast<double>(now.ru_minflt) * getpagesize()};
}

void ProfiledCall::record_sample() {
  const Profile end = usage();
  // The destructor counts the call only after this, so the first call sees 0 and weighs 1. The
  // next sample, at 1024, weighs 1024: after 1025 calls the weights add up to 1025.
  const double calls_it_stands_for = profile_.calls == 0 ? 1 : sampling_period;
  profile_.seconds += calls_it_stands_for * (end.seconds - start_->seconds);
  profile_.bytes += calls_it_stands_for * (end.bytes - start_->bytes);
}

}  // namespace velkaro::Common
