/*
 * Gives tokens their order, their spelling, the precision of floats and their saved form. A saved
 * token starts with one number, which is the symbol itself or tells the case of the data that
 * follows, and load chooses by that number what to read. The orders of Symbol, SavedCase and the
 * variant's cases are therefore tied together, and changing one alone changes what saved tokens
 * mean.
 */
#include "src/syntax/token.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "src/support/overloaded.h"

namespace velkaro {
namespace {

// Far beyond what a double can express, yet small enough to compute with.
constexpr std::int64_t max_precision = 100'000;

// Expects a sign at most and then digits. The cap applies after every digit, so a long exponent
// cannot overflow.
std::int64_t exponent_of(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  std::int64_t exponent = 0;
  for (const char digit : text) exponent = std::min(max_precision, exponent * 10 + (digit - '0'));
  return negative ? -exponent : exponent;
}

// In a saved token, the symbols are followed by the cases that have data.
enum SavedCase : std::size_t {
  saved_ident = Token::PP_newline + 1,
  saved_int,
  saved_float,
  saved_char,
  saved_string,
  saved_term,
  saved_break,
};

}  // namespace

// Precision breaks ties, so 1.50 and 1.5 are different tokens, and 1.50 (precision -2) comes
// first.
std::strong_ordering Token::Float::operator<=>(const Float& other) const {
  if (value == other.value) return precision <=> other.precision;
  return value < other.value ? std::strong_ordering::less : std::strong_ordering::greater;
}

// Compared as unsigned, so that bytes above 127 follow ASCII whether or not char is signed.
std::strong_ordering Token::Char::operator<=>(const Char& other) const {
  return static_cast<unsigned char>(value) <=> static_cast<unsigned char>(other.value);
}

std::string_view Token::spelling(Symbol symbol) {
  static constexpr std::array<std::string_view, PP_blank> spellings = {
      "`", "~", "!", "@", "#",  "$", "%", "^", "&", "*", "(",  ")", "-", "+", "=",  "{",
      "}", "[", "]", "|", "\\", "/", "?", "<", ">", ",", "..", ".", ":", ";", "\"", "'"};
  // Layout symbols lie past the end of the table, and at() throws for them.
  return spellings.at(symbol);
}

int Token::prec_of_sfloat(std::string_view lexeme) {
  const std::size_t e = std::min(lexeme.find('e'), lexeme.size());
  const std::size_t point = lexeme.find('.');
  const auto decimals = static_cast<std::int64_t>(point < e ? e - point - 1 : 0);
  const std::int64_t exponent = e < lexeme.size() ? exponent_of(lexeme.substr(e + 1)) : 0;
  // The exponent is capped already, but subtracting the decimals can still pass the lower limit.
  // The result stays within the range that load accepts.
  return static_cast<int>(std::max(exponent - decimals, -max_precision));
}

void Token::save(Writer& out) const {
  visit(Overloaded{[&](Symbol symbol) { out.put(std::size_t{symbol}); },
                   [&](const auto& data) {
                     // The symbol has index 0 in the variant, so Ident, at index 1, is saved as
                     // saved_ident.
                     out.put(saved_ident - 1 + value_.index());
                     out.put(data);
                   }});
}

Token Token::load(Reader& in) {
  switch (const std::size_t saved = in.get_index(saved_break + 1)) {
    case saved_ident:
      return in.get<Ident>();
    case saved_int:
      return in.get<Int>();
    case saved_float: {
      const auto number = in.get<Float>();
      // Widened first, because the smallest int has no positive counterpart.
      Reader::check(std::abs(std::int64_t{number.precision}) <= max_precision,
                    "a precision is out of range");
      return number;
    }
    case saved_char:
      return in.get<Char>();
    case saved_string:
      return in.get<String>();
    case saved_term:
      return in.get<Term>();
    case saved_break:
      return in.get<PP_break>();
    default:
      return static_cast<Symbol>(saved);
  }
}

void append(Tokens& tokens, Tokens more) {
  tokens.insert(tokens.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

}  // namespace velkaro
