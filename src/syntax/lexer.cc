/*
 * Takes tokens one at a time off the front of a string_view that the caller keeps, so that view is
 * the only state. After the blanks, token tries a word, then a quoted or numeric literal, and last
 * punctuation. A literal that does not match returns nullopt and leaves the view as it was, so
 * that punctuation starts at the same byte.
 */
#include "src/syntax/lexer.h"

#include <algorithm>
#include <charconv>

#include "src/support/text.h"

namespace velkaro::Lexer {
namespace {

std::string_view take(std::string_view& text, std::size_t length) {
  const std::string_view lexeme = text.substr(0, length);
  text.remove_prefix(length);
  return lexeme;
}

// The position after the bytes from `at` on that all pass the test.
std::size_t skip(std::string_view text, std::size_t at, auto test) {
  while (at < text.size() && test(text[at])) ++at;
  return at;
}

// The position after one of the `choices`, if one stands at `at`.
std::size_t skip_one_of(std::string_view text, std::size_t at, std::string_view choices) {
  return at < text.size() && choices.find(text[at]) != std::string_view::npos ? at + 1 : at;
}

void skip_blanks(std::string_view& text) {
  // A backslash at the end of a line counts as blank too, and more blanks may follow it, hence the
  // loop.
  while (true) {
    take(text, skip(text, 0, [](char c) { return c == ' ' || c == '\t' || c == '\n'; }));
    if (!text.starts_with("\\\n")) return;
    take(text, 2);
  }
}

// std::from_chars accepts a leading minus but no plus.
std::string_view without_plus(std::string_view lexeme) {
  return lexeme.substr(lexeme.starts_with('+') ? 1 : 0);
}

Token integer(std::string_view lexeme) {
  const std::string_view digits = without_plus(lexeme);
  std::int64_t value = 0;
  // number passes at least one digit, so the error that remains is a value outside 64 bits.
  if (std::from_chars(digits.begin(), digits.end(), value).ec != std::errc()) {
    throw IntegerTooLarge();
  }
  return Token::Int{value};
}

Token floating(std::string_view lexeme) {
  const std::string text = lower_case(without_plus(lexeme));
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    throw Failure("float_of_string");
  }
  return Token::Float{value, Token::prec_of_sfloat(text)};
}

// An e without digits after it is no exponent, and `at` comes back unchanged: 2.5e+ yields 2.5 and
// leaves e+ in the text.
std::size_t skip_exponent(std::string_view text, std::size_t at) {
  const std::size_t after_e = skip_one_of(text, at, "eE");
  const std::size_t digits = skip_one_of(text, after_e, "+-");
  const std::size_t end = skip(text, digits, is_digit);
  return after_e > at && end > digits ? end : at;
}

std::optional<Token> number(std::string_view& text) {
  const std::size_t digits = skip_one_of(text, 0, "+-");
  const std::size_t point = skip(text, digits, is_digit);
  // Without a point it is an integer, even before an e: 1e5 gives 1 and then the word e5. A sign
  // alone gives nothing and is left to punctuation.
  if (point == text.size() || text[point] != '.') {
    if (point == digits) return std::nullopt;
    return integer(take(text, point));
  }
  const std::size_t end = skip_exponent(text, skip(text, point + 1, is_digit));
  if (end == 1) return std::nullopt;  // a point alone is punctuation
  return floating(take(text, end));
}

// What stands between the quote at the front and its partner, if it has one.
std::optional<std::string> quoted(std::string_view& text) {
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == text.front()) return norm_string(take(text, at + 1).substr(1, at - 1));
    // Steps over the escaped byte, so that an escaped quote does not end the text.
    if (text[at] == '\\') ++at;
  }
  return std::nullopt;
}

std::optional<Token> literal(std::string_view& text) {
  switch (text.front()) {
    case '"':
      if (auto string = quoted(text)) return Token::String{std::move(*string)};
      return std::nullopt;
    case '\'':
      if (auto term = quoted(text)) return Token::Term{std::move(*term)};
      return std::nullopt;
    case '`':
      // Exactly one byte stands between the backquotes, so a two-byte escape such as \n does not
      // match here.
      if (text.size() < 3 || text[2] != '`') return std::nullopt;
      return Token::Char{norm_string(take(text, 3))[1]};
    default:
      return number(text);
  }
}

Token punctuation(std::string_view& text) {
  // ".." comes before "." in the list, so the longer one wins.
  for (int index = 0; index < Token::PP_blank; ++index) {
    const auto symbol = static_cast<Token::Symbol>(index);
    const std::string_view spelling = Token::spelling(symbol);
    if (text.starts_with(spelling)) {
      take(text, spelling.size());
      return symbol;
    }
  }
  throw Failure("lexing: empty token");
}

}  // namespace

std::optional<Token> token(std::string_view& text) {
  skip_blanks(text);
  if (text.empty()) return std::nullopt;

  if (const char first = text.front(); is_letter(first) || first == '_') {
    std::string word(take(text, skip(text, 0, is_word_character)));
    if (is_lower(first)) return Token::Ident{std::move(word)};
    return Token::Term{std::move(word)};
  }
  // Numbers come before punctuation, so a sign directly before a digit belongs to the number: a-3
  // gives a and -3, with no minus between them.
  if (auto found = literal(text)) return found;
  return punctuation(text);
}

std::string norm_string(std::string_view text) {
  std::string plain;
  while (true) {
    plain += take(text, std::min(text.find('\\'), text.size()));
    // Either no backslash is left, or a single one ends the text and is kept as it is.
    if (text.size() < 2) return plain += text;
    const char escaped = take(text, 2).back();
    plain += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
}

}  // namespace velkaro::Lexer
