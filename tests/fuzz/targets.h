// Everything that reads what a user types or what a file holds, as a target for a fuzzer.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/sandbox.h"

namespace velkaro {

struct FuzzTarget {
  std::string_view name;
  // Sound inputs to start from.
  std::vector<std::string> (*seeds)(Sandbox&);
  // Hands the input to the engine, which may refuse it with an Error.
  void (*feed)(Sandbox&, const std::string& input);

  // Feeds the input to a small context and then uses that context in earnest, whether or not the
  // input was taken, which is the answer. Any exception is a fault that has been found.
  bool run(Sandbox& sandbox, const std::string& input) const;
};

std::span<const FuzzTarget> fuzz_targets();

}  // namespace velkaro
