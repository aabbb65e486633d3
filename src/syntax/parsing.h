// What the parsers share.
//
// A parser that does not recognise the start of its stream consumes nothing and returns nothing, so
// that the caller can try another. One that has consumed a token and cannot go on throws
// SyntaxError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/error.h"
#include "src/syntax/token_stream.h"

namespace velkaro::Syntax {

// The words that cannot name an attribute or a term.
inline constexpr std::array<std::string_view, 3> reserved = {"and", "or", "not"};

inline constexpr const char* msg_paren = "Syntax error: a closing parenthesis is missing.";
inline constexpr const char* msg_bracket = "Syntax error: a closing bracket is missing.";

// The result of a parser that had to succeed, because its caller has consumed tokens already.
template <class T>
T expect(std::optional<T> parsed, std::string_view message) {
  if (!parsed) throw SyntaxError(std::string(message));
  return std::move(*parsed);
}

// Runs a parser that must read all of the stream.
template <class Parser>
auto parse_whole(Parser parser, TokenStream stream) {
  auto value = expect(parser(stream), "Syntax error: unexpected beginning");
  if (!stream.at_end()) throw SyntaxError("Syntax error: unexpected end");
  return value;
}

Tokens parenthesised(Tokens tokens);

// Parenthesises tokens that bind less tightly (a larger precedence) than their place allows.
Tokens add_par(int outer, int inner, Tokens tokens);

// Reads a fixed sequence of tokens, layout aside. False if not even the first is there.
bool parse_tokens(const Tokens& expected, TokenStream& stream);

// Applies a parser for as long as it recognises something.
template <class Parser>
auto parse_star(Parser parser, TokenStream& stream) {
  std::vector<typename decltype(parser(stream))::value_type> results;
  while (auto result = parser(stream)) results.push_back(std::move(*result));
  return results;
}

// Options are written -name, or -name value. Without a minus sign the answer is the fallback.
bool parse_option_bool(const std::string& name, TokenStream& stream);
std::int64_t parse_option_int(const std::string& name, TokenStream& stream,
                              std::int64_t fallback = 0);
double parse_option_float(const std::string& name, TokenStream& stream, double fallback = 0);
std::string parse_option_string(const std::string& name, TokenStream& stream,
                                const std::string& fallback = "");

std::string wrong_option(const std::string& found, const std::string& expected);
std::string wrong_option_name(const std::string& expected);

struct split_config {
  std::function<std::string(std::string_view)> normalize;
  std::function<bool(char)> separator;
  std::function<bool(std::string_view)> stopword;  // is given the normalised word
};

// The words of a text that are not stop words, as they are written, the last one first.
std::vector<std::string> split(const split_config& config, std::string_view text);

}  // namespace velkaro::Syntax
