/*
 * Checks integers whose last digits may be left open, where each star stands for one digit. Small
 * formulas are compared in pairs with ranges worked out by range_of, on both sides of zero.
 * Numbers too large for that, and the remaining operations, have their results written out.
 */
#include "src/logic/intpow.h"

#include <gtest/gtest.h>

#include "tests/src/logic/in_text.h"

namespace velkaro {
namespace {

using L = InText<Intpow>;

// The least member, and the first integer after the greatest.
std::pair<std::int64_t, std::int64_t> range_of(OpenInteger x) {
  // With m = -2 and p = 1 this gives -20 and -10, so the range runs upwards below zero too and
  // holds -15.
  const auto unit = static_cast<std::int64_t>(Syntax::power10(static_cast<int>(x.p)));
  return {x.m * unit, (x.m + 1) * unit};
}

TEST(Intpow, AgreesWithTheRangesOnBothSidesOfZero) {
  std::vector<OpenInteger> formulas;
  for (const int m : {-101, -100, -15, -11, -10, -9, -2, -1, 0, 1, 9, 10, 19, 199}) {
    // These sizes keep the products in range_of far inside 64 bits.
    for (std::size_t p = 0; p < 4; ++p) formulas.push_back({m, p});
  }
  for (const OpenInteger x : formulas) {
    for (const auto& [shown, y] : Intpow::features(x))
      EXPECT_TRUE(Intpow::entails(x, y)) << L::show(x);
    for (const OpenInteger y : formulas) {
      const auto [x_min, x_max] = range_of(x);
      const auto [y_min, y_max] = range_of(y);
      // Entailment is containment of ranges. Comparison gives 0 as soon as two ranges overlap,
      // even if they differ.
      EXPECT_EQ(Intpow::entails(x, y), y_min <= x_min && x_max <= y_max) << L::list({x, y});
      EXPECT_EQ(Intpow::compare(x, y), x_max <= y_min   ? -1
                                       : x_min >= y_max ? 1
                                                        : 0)
          << L::list({x, y});
    }
  }
}

TEST(Intpow, NeverOverflows) {
  // A hundred stars go far beyond 64 bits, so range_of cannot supply the answers here.
  const std::string stars(100, '*');
  EXPECT_EQ(L::compare("9223372036854775807", "1" + stars), -1);
  EXPECT_EQ(L::compare("-9223372036854775808", "-2" + stars), 1);
  EXPECT_TRUE(L::entails("9223372036854775807*", "0" + stars));
  EXPECT_TRUE(L::entails("19" + stars, "1*" + stars));
  EXPECT_FALSE(L::entails("1" + stars, "2" + stars));
  EXPECT_EQ(L::parse("9223372036854775808"), "Syntax error: the number is too large");
}

TEST(Intpow, Operations) {
  EXPECT_EQ(L::parse("20 * * and"), "20** / and");
  EXPECT_EQ(L::parse("* 1"), "- / *1");
  EXPECT_EQ(L::features("1997"), "1997; 199*; 19**; 1***; 0****");
  EXPECT_EQ(L::features("0**"), "0**");
  // Digits are dropped by rounding down: -15 lies in -20 to -11, hence -2*, and the chain ends at
  // -1, not at 0.
  EXPECT_EQ(L::features("-15"), "-15; -2*; -1**");
  EXPECT_EQ(L::simpl("10"), "1*");
  EXPECT_EQ(L::simpl("9"), "");
  EXPECT_EQ(L::conj("199*", "1997"), "1997");
  EXPECT_EQ(L::add("19**", "20**"), "-");
  // Nothing is left of 1997 once 199* is taken away, but taking 1997 from 199* leaves it whole, as
  // no single formula describes the rest.
  EXPECT_EQ(L::sub("1997", "199*"), "-");
  EXPECT_EQ(L::sub("199*", "1997"), "199*");
}

}  // namespace
}  // namespace velkaro
