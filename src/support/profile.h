// Counts of calls, time and memory for the engine's costly steps, to be read in a debugger.
// There is no lock here: the steps run under the engine's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace velkaro::Common {

// The size of the heap in bytes.
double heap_size();

// The user CPU time of the process in seconds.
double utime();

// Every call is counted. Time and memory are estimated from a sample of the calls, because asking
// the system for them costs more than most of the steps do.
struct Profile {
  std::int64_t calls = 0;
  double seconds = 0;
  double bytes = 0;
};

std::map<std::string, Profile>& profiling_table();

// Records one call when it goes out of scope, unless that is because of an exception.
class ProfiledCall {
 public:
  explicit ProfiledCall(Profile& profile) : profile_(profile) {
    if (profile.calls % sampling_period == 0) start_ = usage();
  }
  ProfiledCall(const ProfiledCall&) = delete;
  ProfiledCall& operator=(const ProfiledCall&) = delete;

  ~ProfiledCall() {
    if (std::uncaught_exceptions() > exceptions_) return;
    if (start_) record_sample();
    ++profile_.calls;
  }

 private:
  static constexpr int sampling_period = 1024;

  static Profile usage();
  void record_sample();

  Profile& profile_;
  std::optional<Profile> start_;
  int exceptions_ = std::uncaught_exceptions();
};

// A string literal as a template argument, so that a name is looked up only once.
template <std::size_t size>
struct ProfileName {
  constexpr ProfileName(const char (&literal)[size]) { std::copy_n(literal, size, text); }
  char text[size]{};
};

// prof<"name">(thunk) runs the thunk and records it under that name.
template <ProfileName name, class Thunk>
decltype(auto) prof(Thunk thunk) {
  static Profile& profile = profiling_table()[name.text];
  const ProfiledCall call(profile);
  return thunk();
}

}  // namespace velkaro::Common
