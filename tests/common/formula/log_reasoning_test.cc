/*
 * Checks what Log concludes from formulas: entailment, weak and full conjunction, simplification,
 * negation and the features of a formula. Most cases are written as text and parsed by the shared
 * helpers. Simplification and negation run on random formulas instead, where equal truth tables
 * show that the meaning was kept.
 */
#include <gmock/gmock.h>

#include "common/formula/log.h"
#include "src/support/text.h"
#include "tests/common/formula/formulas.h"

namespace velkaro {
namespace {

const Log log(Gneb::feat());

TEST(LogReasoning, Entailment) {
  // Negation turns entailment around: n > 5 entails n > 0, so not n > 0 entails not n > 5.
  // Brackets also deny what they leave out, so [A] entails not B, yet not even [A] entails [A].
  const struct {
    std::string f, g;
    bool entails;
  } cases[] = {
      {"[A, n = 1]", "n < 5", true},
      {"A", "[A]", false},
      {"[A]", "[A]", false},
      {"n > 1 and n < 5", "n in 0 .. 6", true},
      {"A", "B or A", true},
      {"A or B", "A", false},
      {"n = 1", "n > 0 and n < 5", true},
      {"n = 7", "n > 0 and n < 5", false},
      {"not n > 0", "not n > 5", true},
      {"not n > 5", "not n > 0", false},
      {"all", "A or not A", true},
      {"all", "?", true},
      {"all", "A", false},
      {"none", "A", true},
      {"[A] and B", "C", true},
      {"[A]", "not B", true},
  };
  for (const auto& [f, g, entails] : cases) {
    EXPECT_EQ(log.entails(formula(f), formula(g)), entails) << f << " entails " << g;
  }
  // This pair has no yes or no answer, so callers must be ready for the exception.
  EXPECT_THROW(log.entails(formula("A and B"), formula("A")), NotFound);
}

TEST(LogReasoning, WeakConjunctionKeepsTheMostSpecific) {
  // n = 5 entails n > 0, n < 9 and n, so all three disappear, and the repeated A is kept once.
  EXPECT_EQ(log.weak_conj_descr(descr("n > 0, A, n < 9"), descr("n = 5, B, n, A")),
            descr("n = 5, B, A"));
  const auto kept =
      log.weak_conj({formula("A or B"), formula("C")}, {formula("A"), formula("C or D")});
  EXPECT_TRUE(kept == std::vector({formula("C"), formula("A")}));
}

TEST(LogReasoning, ConjunctionMergesTheAtoms) {
  // No operands give all, the neutral element. The two bounds on n merge into one interval, and
  // the last case is none because [A] rules out B.
  const std::pair<Texts, std::string> cases[] = {
      {{}, "all"},
      {{"all", "n > 1 and not not n < 5"}, "n in 1 .. 5"},
      {{"not (A or B)", "n", "C or D"}, "n and C or D and not B and not A"},
      {{"[A, B]", "A"}, "[A,B]"},
      {{"[A]", "B", "not C"}, "none"},
  };
  for (const auto& [texts, expected] : cases) {
    std::vector<Formula> formulas;
    for (const std::string& text : texts) formulas.push_back(formula(text));
    EXPECT_EQ(text_of(log.conj(formulas)), expected);
  }
  EXPECT_THROW(log.conj({formula("A"), formula("B")}), NotFound);
}

TEST(LogReasoning, SimplifyingAndNegatingKeepTheMeaning) {
  const std::vector<Atom> atoms = {feature("A"), feature("B"), descr("C")};
  RandomFeatures random(1);
  for (int round = 0; round < 300; ++round) {
    const Formula f = random_formula(random, atoms, round % 4);
    const Formula simple = log.simpl(f);
    ASSERT_EQ(truth_table(simple, atoms), truth_table(f, atoms)) << text_of(f);
    // The atoms are A, B and C, so a letter l can only come from the word all; the pattern rejects
    // that constant inside a larger formula.
    ASSERT_THAT(text_of(simple), testing::MatchesRegex("all|none|([^l]*)"));
    ASSERT_EQ(truth_table(Log::not_(f), atoms), truth_table(Formula::Not(f), atoms)) << text_of(f);
  }
  // A leading not is stripped, where Formula::Not would add a second one.
  EXPECT_EQ(text_of(Log::not_(formula("not A"))), "A");
}

TEST(LogReasoning, OnlyAtomsHaveFeatures) {
  const auto features = [](const std::string& text) {
    Texts texts;
    for (const auto& [shown, f] : log.features(formula(text))) texts.push_back(text_of(f));
    return join(texts, "; ");
  };
  // An atom brings the more general features that it entails, but a conjunction brings none.
  EXPECT_EQ(features("n > 1"), "?; n > 1; n in ..; n");
  EXPECT_EQ(features("[A, B, A]"), "B; A; ?");
  EXPECT_EQ(features("A and B"), "");
}

}  // namespace
}  // namespace velkaro
