#pragma once

#include "src/logic/granular.h"

namespace velkaro {

// The logic of times of day known to the second, the minute or the hour: 14:30:15, 14:30, 14.
// Words such as "now" or "last hour" become a fixed time when they are read.
struct Time : Granular {
  static std::optional<Formula> parse(TokenStream& stream);
  static Tokens print(const Formula& time);
};

}  // namespace velkaro
