// The defaults of every logic, and the logics that are put together from others.
#include <gmock/gmock.h>

#include "src/logic/attr.h"
#include "src/logic/interv.h"
#include "src/logic/intpow.h"
#include "src/logic/opt.h"
#include "src/logic/pair.h"
#include "src/logic/sum.h"
#include "src/logic/term.h"
#include "src/logic/time.h"
#include "tests/src/logic/in_text.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::ElementsAre;

constexpr Attr::Param any_name = {};
constexpr Interv::Param verbose = {.verbose = true};
// With no tokens, the absent formula is written as nothing at all, so the pair A without a second
// part prints as A.
const Opt::Param left_out = {.none = {}};
const Opt::Param question = {.none = {Token::Question, Token::Exclam}};

using Name = Attr::Make<any_name>;
using Range = Interv::Make<verbose, Intpow>;

// Integers with a least formula, whose features with stars are hidden.
struct Modest : Intpow {
  // These hide the functions of Intpow for builders that are given Modest; calls within Intpow
  // still reach its own.
  static std::optional<Formula> bot() { return Formula{42}; }
  static Logic::Flagged<Formula> features(const Formula& x) {
    Logic::Flagged<Formula> all = Intpow::features(x);
    // Hidden features stay in the list with their flag off, and the tests show them in
    // parentheses, such as (0*).
    for (auto& [shown, f] : all) shown = f.p == 0;
    return all;
  }
};

TEST(Logic, DefaultsKnowNothing) {
  using L = Logic::Default<int>;
  // Not even equal formulas entail each other, as the default has no notion of equality to offer.
  EXPECT_FALSE(L::entails(1, 1) || L::top() || L::conj(1, 1) || L::add(1, 1) || L::sub(1, 2));
  EXPECT_TRUE(L::features(1).empty() && L::gen(1, 1, {}).empty() && !L::simpl(1)());
  TokenStream stream = Syntax::from_string("1");
  EXPECT_THROW(L::parse(stream), InvalidArgument);
  EXPECT_THROW(L::print(1), InvalidArgument);
  EXPECT_EQ(error_of([&] { L::parse_compact(stream); }),
            "Logic.Default.parse_compact: define 'parse_compact' in logics");
}

TEST(Logic, SatgenGoesOnUntilACandidateIsNew) {
  using Numbers = std::vector<int>;
  const auto is_multiple = [](int x, int y) { return x % y == 0; };
  // Here x entails y if it is a multiple of y. So 3 goes, because 6 says more, and the unrelated
  // 5, 6 and 7 stay.
  EXPECT_THAT(Logic::satgen_insert<int>(is_multiple, {5, 6}, {3, 7}), ElementsAre(6, 5, 7));

  const auto multiples = [](auto, int limit, const Numbers& so_far) {
    return so_far[0] < limit ? Numbers{3 * so_far[0], 2 * so_far[0]} : Numbers{};
  };
  int asked = 0;
  const auto known = [&] { return ++asked, Numbers{12}; };
  // The search runs from 1 to 3 and 2, from 2 to 6 and 4, and from 4 to 12 and 8. All but 8 divide
  // the known 12, so 8 is the first that is new. The known ones are asked for once, not at each
  // step.
  EXPECT_THAT(Logic::satgen<int>(is_multiple, multiples, 100, known, {1}), ElementsAre(8));
  EXPECT_EQ(asked, 1);
  // At 4 the limit yields no more candidates, so the search ends with nothing.
  EXPECT_THAT(Logic::satgen<int>(is_multiple, multiples, 4, known, {1}), ElementsAre());
}

TEST(Pair, WorksPartByPart) {
  using Logic = Pair::Make<Modest, Range>;
  using L = InText<Logic>;
  // Once the first part is read, a missing second part is an error. If the first cannot be read,
  // nothing is consumed.
  EXPECT_EQ(L::parse("1 x"), "Syntax error in the second part of a pair, after: 1");
  EXPECT_EQ(L::parse("= 1"), "- / =1");
  EXPECT_TRUE(L::entails("12 = 3", "1* < 5"));
  EXPECT_FALSE(L::entails("12 = 6", "1* < 5"));
  EXPECT_EQ(L::conj("1* > 3", "12 < 5"), "12 in 3 .. 5");
  // The integers 12 and 13 do not combine, and one part that fails makes the whole pair fail.
  EXPECT_EQ(L::add("12 > 3", "13 < 5"), "-");
  // Each feature of one part meets each of the other, and a pair is hidden if either part is.
  EXPECT_EQ(L::features("7 > 3"), "(0* > 3); (0* in ..); 7 > 3; 7 in ..");
  // One part is simplified at a time, while the other stays whole.
  EXPECT_EQ(L::simpl("12 < 34"), "1* < 34; 12 = 34; 12 < 3*");
  EXPECT_EQ(L::sub("12 = 3", "12 = 4"), "12 = 3");
  EXPECT_EQ(L::sub("12 = 3", "1* < 5"), "-");
  EXPECT_FALSE(Logic::top());
}

TEST(Pair, GeneralisesOnePartAgainstWhatIsKnownOfTheOther) {
  using Logic = Pair::Make<Range, Range>;
  using L = InText<Logic>;
  EXPECT_EQ(L::show(Logic::top()), "in .. in ..");
  EXPECT_EQ(L::gen("= 1 = 5", "= 2 = 6"), "in 1 .. 2 in 5 .. 6");
  // The known pair lends one part at a time: its 3 joins the range of the second parts, and its 7
  // that of the first.
  EXPECT_EQ(L::gen("= 1 = 5", "= 2 = 6", {"= 3 = 7"}), "= 3 in 5 .. 6; in 1 .. 2 = 7");
  // Now in 1 .. 2 = 7 is missing, as the known = 1 = 7 already entails it.
  EXPECT_EQ(L::gen("= 1 = 5", "= 2 = 6", {"= 1 = 7"}), "= 1 in 5 .. 6");
}

TEST(Sum, KeepsItsSidesApart) {
  using L = InText<Sum::Make<Time, Range>>;
  // The first side is tried first, and its error is final: 24 is no hour, and Intpow is not asked
  // although it could read it.
  EXPECT_EQ(L::parse("x"), "- / x");
  EXPECT_EQ((InText<Sum::Make<Time, Intpow>>::parse("24")),
            "Syntax error: out of range hour (0..23), in: 24");
  EXPECT_EQ(L::conj("9", "9:30"), "9:30");
  EXPECT_EQ(L::add("9", "= 9"), "-");
  EXPECT_EQ(L::sub("9", "= 9"), "9");
  EXPECT_EQ(L::features("= 9"), "in ..; = 9; = 0*");
  EXPECT_EQ(L::simpl("9:30"), "9");
  // The known 2 is a time and says nothing about ranges. With = 2 known as well, in 1 .. 3 is
  // nothing new.
  EXPECT_EQ(L::gen("= 1", "= 3", {"2"}), "in 1 .. 3");
  EXPECT_EQ(L::gen("= 1", "= 3", {"2", "= 2"}), "");
  EXPECT_EQ(L::gen("1", "= 3"), "");

  using Twice = Sum::Make<Intpow, Modest>;
  // The least formula comes from Modest, on the second side. The text 42 is read on the first, so
  // the two are unrelated despite equal numbers.
  EXPECT_EQ(Twice::bot()->index(), 1);
  EXPECT_FALSE(Twice::entails(InText<Twice>::read("42"), *Twice::bot()));
}

TEST(Opt, AddsAFormulaAboveAllOthers) {
  using Logic = Opt::Make<question, Modest>;
  using L = InText<Logic>;
  EXPECT_EQ(L::parse("x"), "- / x");
  EXPECT_EQ(L::parse("? x"), "Syntax error: '!' expected after '?'");
  EXPECT_EQ(L::show(Logic::top()) + L::show(Logic::bot()), "?!42");
  EXPECT_TRUE(L::entails("7", "?!"));
  EXPECT_FALSE(L::entails("?!", "7"));
  // Both results are 7, printed one after the other: anything added to or joined with ?! replaces
  // it.
  EXPECT_EQ(L::add("?!", "7") + L::conj("7", "?!"), "77");
  EXPECT_EQ(L::sub("?!", "7"), "?!");
  EXPECT_EQ(L::sub("7", "?!") + L::sub("7", "7"), "--");
  EXPECT_EQ(L::features("7"), "?!; 7; (0*)");
  EXPECT_EQ(L::simpl("12"), "?!; 1*");
  EXPECT_EQ(L::gen("7", "?!"), "?!");
}

TEST(Builders, PassAxiomsOn) {
  using L =
      InText<Opt::Make<question, Sum::Make<Range, Pair::Make<Name, Opt::Make<left_out, Name>>>>>;
  Term::init();
  EXPECT_EQ(L::parse("A"), "A");
  // The axiom is split by parts into A implies C and B implies D, and the terms changed are
  // returned. A range on the other side gives no axiom.
  EXPECT_EQ(L::axiom("A B", "C D"), "B; A");
  EXPECT_EQ(L::axiom("A B", "= 1"), "");
  EXPECT_TRUE(L::entails("A B", "C D"));
  EXPECT_EQ(L::gen("A B", "C D"), "C D");
  // The formula above all others asks for nothing, so it withdraws the conditions of A.
  EXPECT_EQ(L::axiom("A", "?!"), "A");
  EXPECT_FALSE(L::entails("A", "C"));
}

}  // namespace
}  // namespace velkaro
