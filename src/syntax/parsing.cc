/*
 * Matches fixed tokens and options such as -name value on a TokenStream, and cuts plain text into
 * words. In the matching functions the first token decides: if it differs, they report absence by
 * false or the fallback. Once it has been taken there is no way back, and a different token or
 * name is a SyntaxError.
 */
#include "src/syntax/parsing.h"

#include <algorithm>
#include <iterator>

#include "src/syntax/printer.h"

namespace velkaro::Syntax {
namespace {

template <class Case>
std::optional<Case> parse_option(const std::string& name, TokenStream& stream,
                                 const std::string& value_missing) {
  if (!stream.accept(Token::Minus)) return std::nullopt;
  if (!stream.accept(name)) throw SyntaxError(wrong_option_name(name));
  return expect(stream.take<Case>(), value_missing + name);
}

void addword(const split_config& config, std::string_view word, std::vector<std::string>& words) {
  // Stop words are looked up in normalized form, but the word is kept as the text spells it.
  // Neighbouring separators leave an empty word, which is dropped.
  if (!word.empty() && !config.stopword(config.normalize(word))) words.emplace_back(word);
}

// The words in the order of the text.
std::vector<std::string> split2(const split_config& config, std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Goes one step past the last byte, so that the end closes a word as a separator does: in "ab
  // cd", split at the space, 2 closes ab and 5 closes cd.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !config.separator(text[at])) continue;
    addword(config, text.substr(start, at - start), words);
    start = at + 1;
  }
  return words;
}

}  // namespace

Tokens parenthesised(Tokens tokens) {
  tokens.emplace(tokens.begin(), Token::LeftPar);
  tokens.emplace_back(Token::RightPar);
  return tokens;
}

Tokens add_par(int outer, int inner, Tokens tokens) {
  // Equal levels need no parentheses: 20 inside 10 gets them, 10 inside 10 does not.
  return inner > outer ? parenthesised(std::move(tokens)) : std::move(tokens);
}

bool parse_tokens(const Tokens& expected, TokenStream& stream) {
  Tokens wanted;
  // Tokens that fail not_PP need no counterpart in the stream. If no others remain, the result is
  // true with nothing taken.
  std::ranges::copy_if(expected, std::back_inserter(wanted), not_PP);
  for (auto token = wanted.begin(); token != wanted.end(); ++token, stream.junk()) {
    if (!stream.at_end() && *stream.peek() == *token) continue;
    // No token has been taken yet, so the caller can try something else. Returning here also means
    // that token[-1] below exists.
    if (token == wanted.begin()) return false;
    throw SyntaxError("Syntax error: '" + stringizer(Tokens(token, wanted.end())) +
                      "' expected after '" + stringizer({token[-1]}) + "'");
  }
  return true;
}

bool parse_option_bool(const std::string& name, TokenStream& stream) {
  if (!stream.accept(Token::Minus)) return false;
  // Takes whatever identifier follows, so that the error can quote the one found.
  const std::string found = expect(stream.take<Token::Ident>(), wrong_option_name(name)).text;
  if (found != name) throw SyntaxError(wrong_option(found, name));
  return true;
}

std::int64_t parse_option_int(const std::string& name, TokenStream& stream, std::int64_t fallback) {
  const auto given =
      parse_option<Token::Int>(name, stream, "Syntax error: integer expected after option -");
  return given ? given->value : fallback;
}

double parse_option_float(const std::string& name, TokenStream& stream, double fallback) {
  const auto given =
      parse_option<Token::Float>(name, stream, "Syntax error: float expected after option -");
  return given ? given->value : fallback;
}

std::string parse_option_string(const std::string& name, TokenStream& stream,
                                const std::string& fallback) {
  const auto given =
      parse_option<Token::String>(name, stream, "Syntax error: string expected after opion -");
  return given ? given->text : fallback;
}

std::string wrong_option(const std::string& found, const std::string& expected) {
  return "Syntax error: option -" + expected + " expected instead of -" + found;
}

std::string wrong_option_name(const std::string& expected) {
  return "Syntax error in some option: '" + expected + "' expected after '-'";
}

std::vector<std::string> split(const split_config& config, std::string_view text) {
  std::vector<std::string> words = split2(config, text);
  // The last word comes first: "ab cd" gives cd, then ab.
  std::ranges::reverse(words);
  return words;
}

}  // namespace velkaro::Syntax
