/*
 * Checks the syntax of formulas and their use on descriptions: printing, syntax errors, stepwise
 * refinement, saving, folding, and updating a description. Many tests pair an input text with the
 * expected output text. A random test covers exact printing and saving, and the last one runs the
 * main operations on chains of ten thousand operands.
 */
#include "common/formula/log.h"

#include <gmock/gmock.h>

#include "src/support/text.h"
#include "tests/common/formula/formulas.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

const Log log(Gneb::feat());
using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(Log, PrintsOnlyTheParenthesesThatItNeeds) {
  // Here or binds tighter than and, so an or inside an and loses its parentheses, while an and
  // inside an or must keep them. The word except is read as and not.
  const Cases cases = {
      {"(A and B) and (C or (D or E))", "A and B and C or D or E"},
      {"(A and B) or not (C or D)", "(A and B) or not (C or D)"},
      {"A except (B and C) except not D", "A and not (B and C) and not not D"},
      {"[*] or [ A , n = 1 ]", "[*] or [A,n = 1]"},
      {"? and none", "? and none"},
  };
  for (const auto& [text, printed] : cases) EXPECT_EQ(text_of(formula(text)), printed);
  EXPECT_EQ(text_of(Formula(Bottom{})), "none");
}

TEST(Log, SyntaxErrors) {
  const Cases cases = {
      {"A and", ""},
      {"A or )", ""},
      {"not", ""},
      {"()", ""},
      {"[]", ""},
      {"[A,]", ""},
      {"(A", Syntax::msg_paren},
      {"[A B]", Syntax::msg_bracket},
      {"A or t is", "Syntax error: string expected after: is"},
      {std::string(100'000, '('), "Syntax error: the text is nested too deeply"},
  };
  for (const auto& c : cases) {
    // Only the first 20 characters are shown on failure, as one of the inputs has 100,000.
    EXPECT_EQ(error_of<SyntaxError>([&] { formula(c.first); }), c.second) << c.first.substr(0, 20);
  }
}

TEST(Log, RefinesTheCurrentFormula) {
  // The current formula is A, and text without a leading connective is joined to it by and. A not
  // covers the whole or after it, so "not B or C" gives A and not (B or C).
  const Cases cases = {
      {"B", "A and B"},   {"and B", "A and B"}, {"not B or C", "A and not (B or C)"},
      {"or B", "A or B"}, {"except none", "A"}, {"or ?", "all"}};
  for (const auto& [text, refined] : cases) {
    const auto step = parsed(text, [](TokenStream& s) { return log.parse_incr(s); });
    EXPECT_EQ(text_of(step(formula("A"))), refined) << text;
  }
}

TEST(Log, AnExactTextKeepsTheMeaningAndASavedFormulaTheShape) {
  std::vector<Atom> variables = awkward_atoms();
  variables.emplace_back(descr("all, A"));
  std::vector<Atom> atoms = variables;
  // Left out of variables because truth_table takes unlisted atoms as false, which is the meaning
  // of Bottom.
  atoms.emplace_back(Bottom{});
  RandomFeatures random(1);
  for (int round = 0; round < 1000; ++round) {
    const Formula f = random_formula(random, atoms, round % 5);
    const std::string text = Syntax::stringizer(log.print_exactly(f));
    ASSERT_EQ(truth_table(formula(text), variables), truth_table(f, variables)) << text;

    Writer out;
    log.save(out, f);
    Reader in(out.payload());
    // The loaded formula must equal f itself, while the text parsed above needs only the same
    // truth table.
    ASSERT_TRUE(log.load_formula(in) == f) << text;
  }
}

TEST(Log, FoldsTheRightOperandFirst) {
  Texts seen;
  const auto note = [&](const Atom& atom) {
    seen.push_back(text_of(std::get<Feature>(atom)));
    return 0;
  };
  // The sums are ignored; only the order of the calls to note counts. A note with side effects
  // sees C before B and A.
  Log::fold(formula("(A or B) and not C"), 0, 0, std::negate(), std::plus(), std::plus(), note);
  EXPECT_THAT(seen, testing::ElementsAre("C", "B", "A"));
}

TEST(Log, ChangesADescription) {
  // New features go in front, but n = 195 takes the place of n = 19*, which it entails. A negation
  // drops the features that entail the negated one: not n removes n = 19*, while not n = 195
  // removes nothing. Brackets discard what came before, so C, A and B give way to D, and E is then
  // added.
  const Cases cases = {
      {"C", "C, A, B, n = 19*"},
      {"n = 195", "A, B, n = 195"},
      {"n > 0", "A, B, n = 19*"},
      {"n = 200", "n = 200, A, B, n = 19*"},
      {"not n", "A, B"},
      {"not n = 195", "A, B, n = 19*"},
      {"not (A or not C)", "C, B, n = 19*"},
      {"C and D except C", "D, A, B, n = 19*"},
      {"C and [D] and E", "E, D"},
      {"not ?", ""},
      {"C or D and not (A and B) and not [A] and none", "A, B, n = 19*"},
  };
  for (const auto& [change, expected] : cases) {
    const Descr changed = log.update_descr(descr("A, B, n = 19*"), formula(change)).descr;
    EXPECT_EQ(join(texts_of(changed), ", "), expected) << change;
  }
  // The top feature ? appears twice, so the list may hold duplicates; the negated B adds nothing.
  const Logic::Flagged<Feature> implied = {
      {true, feature("?")}, {true, feature("A")}, {true, feature("C")}, {true, feature("?")}};
  EXPECT_EQ(log.update_descr({}, formula("A and not B and [C]")).implied, implied);
}

TEST(Log, DescriptionsAsFormulas) {
  EXPECT_TRUE(Log::of_descr({}) == Formula::All());
  EXPECT_TRUE(Log::of_descr(descr("A, B, C")) == Log::update(formula("A and B"), formula("C")));
  EXPECT_EQ(log.to_descr(formula("A and B")), descr("B, A"));
}

TEST(Log, TakesChainsOfTenThousandOperands) {
  const std::string text = chain(10'000, "or");
  const Formula any = formula(text);
  EXPECT_EQ(text_of(any), text);
  EXPECT_TRUE(log.simpl(any) == any);
  EXPECT_TRUE(log.entails(formula("n = 10000"), any));
  EXPECT_TRUE(log.entails(any, formula("n > 0")));
  // The operands n = 9999 and n = 10000 break the bound, and one such operand is enough.
  EXPECT_FALSE(log.entails(any, formula("n < 9999")));
  EXPECT_EQ(log.update_descr(descr("n = 10000, A"), Log::not_(any)).descr, descr("A"));
  // Only the first operand is affirmed and all later ones are negated, so n = 1 is what remains.
  EXPECT_EQ(log.to_descr(formula(chain(10'000, "except"))), descr("n = 1"));
}

}  // namespace
}  // namespace velkaro
