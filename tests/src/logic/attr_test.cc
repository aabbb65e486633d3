/*
 * Checks names and terms as formulas, and the table of axioms through which one term implies
 * another. Axioms enter through L::axiom, which refuses names and cycles, or straight through
 * Term, which lets a test build links that axiom would refuse. Entailment, features and
 * generalisation then follow these links. The table is shared by the whole program, so the fixture
 * starts it anew for each test.
 */
#include "src/logic/attr.h"

#include <gmock/gmock.h>

#include <array>

#include "src/logic/term.h"
#include "tests/src/logic/in_text.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using testing::ElementsAre;

constexpr std::array<std::string_view, 1> date_only = {"date"};
constexpr Attr::Param date = {date_only};
constexpr Attr::Param any_name = {};
using L = InText<Attr::Make<any_name>>;

class Terms : public testing::Test {
 protected:
  Terms() { Term::init(); }
};

TEST_F(Terms, TheTableKeepsLinksBetweenTermsBothWays) {
  // B is necessary for A, while C x and D are each sufficient for it.
  Term::add_nec("A", lex("B"));
  Term::add_suf("A", lex("C x"));
  Term::add_suf("A", lex("D"));
  const Term::State saved = Term::save();
  EXPECT_EQ(saved.size(), 3);
  // Deleting the link from the side of B also takes it from A. The saved state is unaffected and
  // brings both ends back.
  Term::del_suf("B", lex("A"));
  EXPECT_THAT(Term::get_necs("A"), ElementsAre());

  Term::load(saved);
  EXPECT_THAT(Term::get_sufs("B"), ElementsAre(lex("A")));
  EXPECT_THAT(Term::get_necs("D"), ElementsAre(lex("A")));
  // C x is more than a single term, so C gets no link back.
  EXPECT_THAT(Term::get_necs("C"), ElementsAre());
}

TEST_F(Terms, Syntax) {
  using Date = InText<Attr::Make<date>>;
  EXPECT_EQ(Date::parse("date x"), "date / x");
  EXPECT_EQ(Date::parse("author"), "- / author");
  // The list of allowed names does not bind quoted terms.
  EXPECT_EQ(Date::parse("'any term'"), "'any term'");
  EXPECT_EQ(L::parse("and"), "- / and");
  EXPECT_EQ(L::parse("'not'"), "- / 'not'");
  TokenStream compact = Syntax::from_string(R"("ab1 C")");
  EXPECT_EQ(Attr::Base::parse_compact(compact), lex("a b _ C"));
}

TEST_F(Terms, ANameThatWouldNotReadBackIsRefused) {
  // The tokens are built by hand, as the lexer need not yield such names. Year, with its capital,
  // would read back as a term.
  for (const char* name : {"", "ye`r", "2nd", "Year", "_x"}) {
    TokenStream stream = Syntax::of_list({Token::Ident{name}});
    EXPECT_EQ(Attr::parse(any_name, stream), std::nullopt) << name;
  }
}

TEST_F(Terms, AnAxiomReplacesTheConditionsThatItLoosensOrSharpens) {
  EXPECT_EQ(L::axiom("Person", "Agent"), "Person");
  L::axiom("Agent", "Being");
  L::axiom("Person", "Mortal");
  EXPECT_TRUE(L::entails("Person", "Being"));
  EXPECT_FALSE(L::entails("Being", "Person"));
  EXPECT_EQ(L::features("Person"), "Person; Mortal; Being; Agent");

  // Agent implies Being, so the looser Being takes the place of Agent; the next axiom sharpens it
  // back. Mortal is unrelated and stays.
  L::axiom("Person", "Being");
  EXPECT_THAT(Term::get_necs("Person"), ElementsAre(lex("Mortal"), lex("Being")));
  L::axiom("Person", "Agent");
  EXPECT_THAT(Term::get_necs("Person"), ElementsAre(lex("Mortal"), lex("Agent")));

  // With no right side, the axiom withdraws every condition of Person, and the links back to it go
  // too.
  EXPECT_THAT(Attr::Base::axiom(L::read("Person"), std::nullopt), ElementsAre("Person"));
  EXPECT_EQ(L::features("Person"), "Person");
  EXPECT_THAT(Term::get_sufs("Agent"), ElementsAre());
}

TEST_F(Terms, NamesAndCyclesMakeNoAxioms) {
  L::axiom("A", "B");
  L::axiom("B", "C");
  // C already follows from A through B, so C implies A would close a cycle.
  for (const auto& [f, g] : TextPairs{{"a", "B"}, {"B", "a"}, {"C", "A"}, {"A", "A"}}) {
    EXPECT_EQ(L::axiom(f, g), "") << f << " implies " << g;
  }
  EXPECT_EQ(L::features("A"), "C; B; A");
  EXPECT_EQ(L::features("C"), "C");
}

TEST_F(Terms, ReasoningEndsOnCyclesAndDiamonds) {
  const auto top = [](int level) { return "T" + std::to_string(level); };
  // Each level forks into Left and Right and joins again, which makes 2^64 paths from T0 to T64.
  // Reasoning ends only if it visits a term once.
  for (int level = 0; level < 64; ++level) {
    for (const std::string side : {"Left", "Right"}) {
      Term::add_nec(top(level), lex(side + top(level)));
      Term::add_nec(side + top(level), lex(top(level + 1)));
    }
  }
  // The link back to T0 goes in through Term, since axiom refuses cycles.
  Term::add_nec("T64", lex("T0"));
  Term::add_suf("T0", lex("name"));
  EXPECT_TRUE(L::entails("T64", "T63"));
  EXPECT_TRUE(L::entails("name", "T64"));
  EXPECT_FALSE(L::entails("T0", "Other"));
  EXPECT_FALSE(L::entails("other", "T0"));
  // 64 levels of three terms, and T64. The name is sufficient for T0, not implied by it, so it is
  // not counted.
  EXPECT_EQ(Attr::Base::features(L::read("T0")).size(), 3 * 64 + 1);
}

TEST_F(Terms, GeneraliseToWhatTheyHaveInCommon) {
  for (const auto& [f, g] : TextPairs{{"Cat", "Animal"}, {"Dog", "Animal"}, {"Animal", "Being"}})
    L::axiom(f, g);
  EXPECT_EQ(L::gen("Cat", "Dog"), "Animal");
  // Being is dropped, as the new Animal implies it; Stone is unrelated and stays. Below, Cat
  // already implies Animal, so nothing is added.
  EXPECT_EQ(L::gen("Cat", "Dog", {"Stone", "Being"}), "Stone; Animal");
  EXPECT_EQ(L::gen("Cat", "Dog", {"Cat"}), "Cat");
  EXPECT_EQ(L::add("Cat", "name"), "name");
}

}  // namespace
}  // namespace velkaro
