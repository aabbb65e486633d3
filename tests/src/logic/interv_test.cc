/*
 * Checks interval formulas over Intpow and dates by writing operands and results as text. L writes
 * intervals with keywords and Plain writes them bare; most checks go through L. Tables of cases
 * cover the syntax, the errors and the operations on pairs, and single checks cover features and
 * simpler formulas.
 */
#include "src/logic/interv.h"

#include <gtest/gtest.h>

#include "src/logic/date.h"
#include "src/logic/intpow.h"
#include "tests/src/logic/in_text.h"

namespace velkaro {
namespace {

constexpr Interv::Param verbose = {.verbose = true};
constexpr Interv::Param plain = {.verbose = false};
using L = InText<Interv::Make<verbose, Intpow>>;
using Plain = InText<Interv::Make<plain, Intpow>>;
using Dates = InText<Interv::Make<verbose, Date>>;

TEST(Interv, BothSyntaxesWriteTheSameIntervals) {
  const TextPairs cases = {{"= 7", "7"},
                           {"< 7", ".. 7"},
                           {"> 7", "7 .."},
                           {"in ..", ".."},
                           {"= min", "min"},
                           {"= max", "max"},
                           {"in 199* .. 1995", "199* .. 1995"}};
  for (const auto& [with_keyword, without] : cases) {
    EXPECT_EQ(Plain::show(L::read(with_keyword)), without);
    EXPECT_EQ(L::show(Plain::read(without)), with_keyword);
    // After "in" the bare form is accepted too, and printing normalises it: "in .. 7" comes back
    // as "< 7".
    EXPECT_EQ(L::parse("in " + without), with_keyword);
  }
}

TEST(Interv, SyntaxErrors) {
  // A text that starts with no keyword is an absent result with everything left unread; once a
  // keyword has been read, a bad value is an error.
  const TextPairs cases = {
      {"1997", "- / 1997"},
      {"in 2005 .. 1990", "Syntax error: inconsistent interval"},
      {"= x", "Syntax error: value expected after '='"},
      {"< min", "Syntax error: value expected after '<'"},
      {">", "Syntax error: value expected after '>'"},
      {"in", "Syntax error: value interval expected after 'in'"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(L::parse(text), expected);
}

TEST(Interv, EntailmentIntersectionAndHull) {
  const struct {
    std::string x, y;
    bool entails;
    std::string conj, hull;
  } cases[] = {
      {"= 1997", "in 199* .. 2005", true, "= 1997", "in 199* .. 2005"},
      {"in 1990 .. 1999", "= 199*", true, "in 1990 .. 1999", "= 199*"},
      {"= 199*", "in 1990 .. 1999", false, "in 1990 .. 1999", "= 199*"},
      {"= 2000", "< 2000", true, "= 2000", "< 2000"},
      {"= min", "< 2000", true, "= min", "< 2000"},
      {"> 1990", "< 2000", false, "in 1990 .. 2000", "in .."},
      {"= 2003", "= 1995", false, "-", "in 1995 .. 2003"},
  };
  for (const auto& [x, y, entails, conj, hull] : cases) {
    SCOPED_TRACE(x + " and " + y);
    EXPECT_EQ(L::entails(x, y), entails);
    EXPECT_EQ(L::conj(x, y), conj);
    EXPECT_EQ(L::gen(x, y), hull);
  }
  // The hull 1995 .. 2003 covers the known 2000, so nothing is left. The wider 1990 .. 2010 does
  // not entail the hull, which therefore stays.
  EXPECT_EQ(L::gen("= 1995", "= 2003", {"= 2000"}), "");
  EXPECT_EQ(L::gen("= 1995", "= 2003", {"in 1990 .. 2010"}), "in 1995 .. 2003");
}

TEST(Interv, FeaturesAndSimplerFormulas) {
  EXPECT_EQ(L::features("= 19"), "in ..; = 19; = 1*; = 0**");
  EXPECT_EQ(L::features("> 19"), "in ..; > 19");
  EXPECT_EQ(L::simpl("= 19"), "= 1*");
  EXPECT_EQ(L::simpl("< 19"), "= 19; < 1*");
  // A bound is either dropped or loses its last digit: 19 becomes 1*, and 25 becomes 2*.
  EXPECT_EQ(L::simpl("in 19 .. 25"), "= 19; = 25; > 19; < 25; in 1* .. 25; in 19 .. 2*");
  EXPECT_EQ(L::simpl("in .."), "");
  EXPECT_TRUE(Dates::isvalue("= 1 jan 2005"));
  EXPECT_FALSE(Dates::isvalue("= jan 2005"));
  EXPECT_FALSE(Dates::isvalue("> 1 jan 2005"));
}

}  // namespace
}  // namespace velkaro
