#pragma once

#include <cstdint>

#include "src/logic/logic.h"

namespace velkaro {

// The integers n with m * 10^p <= n < (m + 1) * 10^p, written as m followed by p stars.
struct OpenInteger {
  std::int64_t m;
  std::size_t p = 0;
  auto operator<=>(const OpenInteger&) const = default;
};

// The logic of integers whose last digits are left open: 1997 entails 199*, which entails 19**.
//
// The bounds of a formula are never multiplied out, so any number of stars compares correctly.
// Below zero a star still counts upwards: -2* is -20 to -11.
struct Intpow : Logic::ByEntailment<Intpow, OpenInteger> {
  static bool entails(const Formula& x, const Formula& y);
  static Logic::Flagged<Formula> features(const Formula& x);
  static std::optional<Formula> parse(TokenStream& stream);
  static Tokens print(const Formula& x);
  static Logic::Sequence<Formula> simpl(const Formula& x);
  static int compare(const Formula& x, const Formula& y);

  static std::size_t hash(const Formula& x) { return Logic::mix(x.p, x.m); }
  static void need(const Formula& x, std::string& key);
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    Logic::offer_key(key, [&] { need(x, key); }, emit);
  }
};

}  // namespace velkaro
