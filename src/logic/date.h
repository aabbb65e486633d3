#pragma once

#include "src/logic/granular.h"

namespace velkaro {

// The logic of dates known to the day, the month or the year: 12 jan 2005, jan 2005, 2005.
// Words such as "yesterday" or "next month" become a fixed date when they are read.
struct Date : Granular {
  static std::optional<Formula> parse(TokenStream& stream);
  static Tokens print(const Formula& date);
};

}  // namespace velkaro
