/*
 * Checks that printed tokens lex back to the same tokens and that the printer adds blanks only
 * where they are needed. Most tests pair Syntax::stringizer with lex as its inverse; the last one
 * also lays tokens out through a Formatter.
 */
#include "src/syntax/printer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/tokens.h"

namespace velkaro {
namespace {

TEST(Printer, StringsAndTermsOfAnyBytesReadBack) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const Tokens tokens = {Token::String{every_byte}, Token::Term{every_byte}};
  EXPECT_EQ(lex(Syntax::stringizer(tokens)), tokens);
}

TEST(Printer, PutsBlanksOnlyWhereTokensWouldMerge) {
  for (const std::string_view text :
       {"x y Foo_1 'a b' ''", "x,y(Z)", "- 5+ 1.5 2 .", "x -1A 2h", R"(is"Élan\t\"\\\n"`a`)",
        R"('it\'s')", "`~!@#$%^&*()-+={}[]|\\/?<>,..:.;"}) {
    EXPECT_EQ(Syntax::stringizer(lex(text)), text);
  }
}

TEST(Printer, FloatsKeepTheirPrecision) {
  // The second number of a float is the power of ten of its last written digit. In 1.5e3 the 5
  // stands for hundreds, hence 2; in 0.00 the last zero stands for hundredths, hence -2.
  const std::pair<Token::Float, std::string_view> cases[] = {
      {{1.15, -2}, "1.15"},     {{4.35, -2}, "4.35"},     {{1500, 2}, "1.5e3"},
      {{12.5, -1}, "12.5"},     {{123, 0}, "123."},       {{0.05, -2}, "0.05"},
      {{50, 1}, "0.05e3"},      {{0.0001, -4}, "0.1e-3"}, {{0, 0}, "0."},
      {{0, -2}, "0.00"},        {{-2.5, -1}, "-2.5"},     {{0.00123, -5}, "0.00123"},
      {{1e300, 300}, "1.e300"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(Syntax::stringizer({number}), text);
    EXPECT_EQ(lex(text), Tokens{number}) << text;
  }
}

TEST(Printer, BreaksLinesAtHintsButNotInOneLineText) {
  const Token word = Token::Ident{"word"};
  const Tokens tokens = {word, Token::PP_space, word,         Token::PP_break{1, 2},
                         word, Token::PP_cut,   Token::Comma, Token::PP_newline,
                         word};
  EXPECT_EQ(Syntax::stringizer(tokens), "word word word , word");

  // Two words take 9 of the 10 columns, so the third cannot follow: the break becomes a new line
  // indented by 2, and the cut before the comma leaves nothing.
  std::ostringstream text;
  Formatter out(text, 10);
  Syntax::pp_print_tokens(out, tokens);
  out.flush();
  EXPECT_EQ(text.str(), "word word\n  word,\nword");
}

}  // namespace
}  // namespace velkaro
