/*
 * Turns tokens into text one at a time, each beside the token before it, because that pair decides
 * whether a blank must stand between them. append_token does this for both kinds of output:
 * append_text calls it for a whole list, and pp_print_token calls it once line breaks and break
 * hints have gone to the Formatter. A list starts as if it followed a newline, which never calls
 * for a blank. Printing to standard output goes through one shared Formatter.
 */
#include "src/syntax/printer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "src/support/overloaded.h"
#include "src/support/text.h"

namespace velkaro::Syntax {
namespace {

bool is_word(const Token& token) { return token.as<Token::Ident>() || token.as<Token::Term>(); }
bool is_number(const Token& token) { return token.as<Token::Int>() || token.as<Token::Float>(); }

// Whether the two would otherwise read back as one token.
bool needs_blank(const Token& previous, const Token& token) {
  if (is_word(token)) return is_word(previous);
  if (is_number(token)) {
    // A sign before digits could be read as part of the number, so Minus followed by Int 5 becomes
    // "- 5", while Int -5 becomes "-5".
    return is_word(previous) || is_number(previous) || previous.is(Token::Minus) ||
           previous.is(Token::Plus);
  }
  return token.is(Token::Dot) && is_number(previous);
}

void append_escaped(std::string& out, std::string_view text, char quote) {
  // A double quote is escaped even between single quotes.
  const auto is_special = [quote](char c) {
    return c == quote || c == '"' || c == '\\' || c == '\n' || c == '\t';
  };
  while (true) {
    // The length of the run that needs no escape. It equals the size of the text when nothing
    // special is left, also for an empty text, and that ends the loop.
    const std::size_t plain = std::ranges::find_if(text, is_special) - text.begin();
    out += text.substr(0, plain);
    if (plain == text.size()) return;
    const char special = text[plain];
    out += '\\';
    out += special == '\n' ? 'n' : special == '\t' ? 't' : special;
    text.remove_prefix(plain + 1);
  }
}

void append_quoted(std::string& out, std::string_view text, char quote) {
  out += quote;
  append_escaped(out, text, quote);
  out += quote;
}

// An empty term is not plain, so it is written as two quotes instead of vanishing.
bool is_plain_term(std::string_view term) {
  return !term.empty() && (is_upper(term.front()) || term.front() == '_') &&
         std::ranges::all_of(term, is_word_character);
}

// The value in units of its last written digit: 12.5 with precision -2 gives 1250. Zero gives no
// digits, and float_text then writes "0." and any padding zeros.
std::string significant_digits(Token::Float number) {
  if (number.value == 0) return "";
  std::ostringstream digits;
  // In a long double, because the power of ten alone may be beyond a double.
  digits << std::fixed << std::setprecision(0)
         << std::round(std::fabs(number.value) * std::pow(10.0L, -number.precision));
  return digits.str();
}

// Engineering layout: exactly the significant digits, and an exponent that is a multiple of three.
std::string float_text(Token::Float number) {
  const std::string digits = significant_digits(number);
  const int count = static_cast<int>(digits.size());
  // The value is 0.digits times ten to the magnitude: 1250 with precision -2 has magnitude 2, so
  // two digits go before the point and the text is 12.50.
  const int magnitude = number.precision + count;
  // Adding 3 keeps the result between 1 and 3 when the remainder is negative: magnitude -1 gives
  // 2.
  const int before_point = ((magnitude - 1) % 3 + 3) % 3 + 1;
  const int zeros = 3 - before_point;

  std::string text = number.value < 0 ? "-" : "";
  int exponent = 0;
  // Either there are too few digits to reach the point, or the exponent vanishes behind "0.": 50
  // with precision 1 becomes 0.05e3, and 0.123 stays 0.123 instead of 123.e-3.
  if (count < before_point || magnitude + zeros == 0) {
    text += "0." + std::string(zeros, '0') + digits;
    exponent = magnitude + zeros;
  } else {
    // The point stays even with no digits after it, so 123 with precision 0 is written "123." and
    // differs from an integer.
    text += digits.substr(0, before_point) + "." + digits.substr(before_point);
    exponent = magnitude - before_point;
  }
  return exponent == 0 ? text : text + "e" + std::to_string(exponent);
}

void append_token(std::string& out, const Token& previous, const Token& token) {
  if (needs_blank(previous, token)) out += ' ';
  token.visit(Overloaded{
      [&](Token::Symbol symbol) { out += token.is_PP() ? " " : Token::spelling(symbol); },
      [&](const Token::Ident& ident) { out += ident.text; },
      [&](Token::Int number) { out += std::to_string(number.value); },
      [&](Token::Float number) { out += float_text(number); },
      [&](Token::Char character) { out += {'`', character.value, '`'}; },
      [&](const Token::String& string) { append_quoted(out, string.text, '"'); },
      [&](const Token::Term& term) {
        if (!is_plain_term(term.text)) return append_quoted(out, term.text, '\'');
        out += term.text;
      },
      [&](Token::PP_break) { out += ' '; },
  });
}

Formatter& standard_output() {
  static Formatter formatter(std::cout);
  return formatter;
}

}  // namespace

std::string stringizer(const Tokens& tokens) {
  std::string text;
  append_text(text, tokens);
  return text;
}

void append_text(std::string& text, const Tokens& tokens) {
  const Token start = Token::PP_newline;
  const Token* previous = &start;
  for (const Token& token : tokens) {
    append_token(text, *previous, token);
    previous = &token;
  }
}

void pp_print_token(Formatter& out, const Token& previous, const Token& token) {
  if (token.is(Token::PP_space)) return out.break_hint(1, 0);
  if (token.is(Token::PP_cut)) return out.break_hint(0, 0);
  if (token.is(Token::PP_newline)) return out.newline();
  if (const auto* hint = token.as<Token::PP_break>()) {
    return out.break_hint(hint->spaces, hint->offset);
  }
  // PP_blank also comes here and becomes a space in the text, not a break hint.
  std::string text;
  append_token(text, previous, token);
  out.text(text);
}

void pp_print_tokens2(Formatter& out, const Token& previous, const Tokens& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    pp_print_token(out, i == 0 ? previous : tokens[i - 1], tokens[i]);
  }
}

void pp_print_tokens(Formatter& out, const Tokens& tokens) {
  pp_print_tokens2(out, Token::PP_newline, tokens);
}

void print_tokens(const Tokens& tokens) { pp_print_tokens(standard_output(), tokens); }
void print_string(std::string_view text) { standard_output().text(text); }
void print_int(std::int64_t number) { print_string(std::to_string(number)); }

double power10(int n) {
  double power = 1;
  for (; n > 0; --n) power *= 10;
  for (; n < 0; ++n) power /= 10;
  return power;
}

// The enclosing quotes are left to the caller: it's becomes it\'s.
std::string term_escaped(std::string_view term) {
  std::string escaped;
  append_escaped(escaped, term, '\'');
  return escaped;
}

}  // namespace velkaro::Syntax
