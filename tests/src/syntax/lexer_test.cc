/*
 * Checks how text becomes tokens, how tokens are ordered and saved, and how a stream hands them
 * out. Whole texts are turned into lists and compared with tokens written out by hand. The streams
 * read lazily, so a bad byte matters only when it is reached, and they pass over layout tokens.
 */
#include "src/syntax/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "src/syntax/token_stream.h"
#include "tests/support/errors.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using T = Token;

TEST(Lexer, TakesTheLongestToken) {
  // The longest token wins even where another split would seem natural: "1..5" is "1." and ".5",
  // and ".." appears only between spaces. The second number of a float is the power of ten of its
  // last written digit, so 12.50 has -2 and 1.5e+3 has -1 + 3 = 2.
  const std::pair<std::string_view, Tokens> cases[] = {
      {"1..5", {T::Float{1, 0}, T::Float{0.5, -1}}},
      {"1 .. 5 ...", {T::Int{1}, T::DotDot, T::Int{5}, T::DotDot, T::Dot}},
      {"2005-05 - +5", {T::Int{2005}, T::Int{-5}, T::Minus, T::Int{5}}},
      {"x.y.5", {T::Ident{"x"}, T::Dot, T::Ident{"y"}, T::Float{0.5, -1}}},
      {"1e3 1.e", {T::Int{1}, T::Ident{"e3"}, T::Float{1, 0}, T::Ident{"e"}}},
      {"12.50 1.5e+3 -1.25E-1", {T::Float{12.5, -2}, T::Float{1500, 2}, T::Float{-0.125, -3}}},
      {"x_1 X_1 _x '' 'a\\' b'",
       {T::Ident{"x_1"}, T::Term{"X_1"}, T::Term{"_x"}, T::Term{""}, T::Term{"a' b"}}},
      {R"("" "\n\t\q\\\"é")", {T::String{""}, T::String{"\n\tq\\\"é"}}},
      {R"("a\")", {T::DoubleQuote, T::Ident{"a"}, T::Backslash, T::DoubleQuote}},
      {"`a` `\\` `b", {T::Char{'a'}, T::Char{'`'}, T::Backquote, T::Ident{"b"}}},
      {"\ta\\\nb\n", {T::Ident{"a"}, T::Ident{"b"}}},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(lex(text), tokens) << text;
}

TEST(Lexer, Failures) {
  // "-." and ".e3" are taken as floats without a digit and fail on conversion. The last number is
  // one more than the greatest signed 64-bit integer.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\r", "lexing: empty token"},
      {"é", "lexing: empty token"},
      {"-.", "float_of_string"},
      {".e3", "float_of_string"},
      {"9223372036854775808", "int_of_string"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of<Failure>([&] { lex(c.first); }), c.second) << c.first;
}

TEST(Token, IsOrderedByCaseAndSavedAsItIs) {
  // The kind of token decides first and its value second, so Int 2 comes before Float 1. The char
  // '\xe9' follows 'z', which means bytes compare as unsigned.
  const Tokens increasing = {T::Backquote,    T::Quote,     T::PP_newline,     T::Ident{"a"},
                             T::Ident{"ab"},  T::Int{-3},   T::Int{2},         T::Float{1, 0},
                             T::Float{2, -1}, T::Char{'z'}, T::Char{'\xe9'},   T::String{"z"},
                             T::String{"é"},  T::Term{"A"}, T::PP_break{1, -2}};
  // Finds the first neighbours that are equal or falling; reaching the end means the list rises
  // strictly.
  EXPECT_EQ(std::ranges::adjacent_find(increasing, std::greater_equal()), increasing.end());
  Writer out;
  out.put(increasing);
  EXPECT_EQ(Reader(out.payload()).get<Tokens>(), increasing);
}

TEST(TokenStream, MeetsABadByteOnlyWhenItGetsThere) {
  TokenStream stream = Syntax::from_string("a é");
  // Making the stream did not fail, and "a" can still be taken before the bad byte throws.
  EXPECT_TRUE(stream.accept("a"));
  EXPECT_THROW(stream.peek(), Failure);

  std::istringstream channel("a 1 é b");
  stream = Syntax::from_channel(channel);
  // Here the list simply stops before the bad byte and nothing is thrown.
  EXPECT_EQ(Syntax::list_of_stream(stream), lex("a 1"));
}

TEST(TokenStream, SkipsLayout) {
  const Tokens tokens = {T::PP_blank, T::Term{"B"}, T::PP_break{1, 2},
                         T::Comma,    T::Term{"B"}, T::PP_cut};
  // The blank, the break and the cut vanish on reading, and length does not count them either.
  TokenStream stream = Syntax::of_list(tokens);
  EXPECT_EQ(Syntax::list_of_stream(stream), lex("B,B"));
  EXPECT_EQ(Syntax::length(tokens), 3);
  EXPECT_EQ(Syntax::get_terms(tokens), (std::vector<std::string>{"B", "B"}));
}

}  // namespace
}  // namespace velkaro
