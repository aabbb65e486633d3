/*
 * Computes both measures from counts, as quotients of 64-bit integers.
 */
#include "common/mining/measures.h"

#include <cstdint>

namespace velkaro::Mining {
namespace {

double quotient(std::int64_t a, std::int64_t b) {
  return static_cast<double>(a) / static_cast<double>(b);
}

}  // namespace

double conf(int /*all*/, int premise, int /*conclusion*/, int both) {
  return quotient(both, premise);
}

double conf_gui(int all, int premise, int conclusion, int both) {
  // Otherwise a premise within the conclusion would give 0 / 0.
  if (all == conclusion) return 1;
  // Widened before multiplying, as 100000 * 100000 does not fit a 32-bit int.
  const std::int64_t observed = std::int64_t{all} * both;
  const std::int64_t by_chance = std::int64_t{premise} * conclusion;
  const std::int64_t if_certain = std::int64_t{all} * premise;
  return quotient(observed - by_chance, observed >= by_chance ? if_certain - by_chance : by_chance);
}

}  // namespace velkaro::Mining
