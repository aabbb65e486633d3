#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/platform/serialiser.h"

namespace velkaro {

// The lexical unit of every feature, description and query. Tokens are ordered by case, in the
// order of declaration, and then by their data.
class Token {
 public:
  enum Symbol : std::uint8_t {
    // clang-format off
    Backquote, Tilde, Exclam, At, Hash, Dollar, Percent, Caret, Ampersand, Star, LeftPar, RightPar,
    Minus, Plus, Equal, LeftBrace, RightBrace, LeftBracket, RightBracket, Pipe, Backslash, Slash,
    Question, Less, Greater, Comma, DotDot, Dot, Colon, Semicolon, DoubleQuote, Quote,
    // clang-format on

    // Layout, which printers write and parsers never see.
    PP_blank,    // a space
    PP_space,    // a space, or a line break
    PP_cut,      // nothing, or a line break
    PP_newline,  // a line break
  };

  // A word that starts with a lower-case letter.
  struct Ident {
    std::string text;
    auto operator<=>(const Ident&) const = default;
  };
  struct Int {
    std::int64_t value;
    auto operator<=>(const Int&) const = default;
  };
  struct Float {
    double value;
    int precision;  // the power of ten of the last written digit
    bool operator==(const Float&) const = default;
    std::strong_ordering operator<=>(const Float& other) const;
  };
  struct Char {
    char value;
    bool operator==(const Char&) const = default;
    std::strong_ordering operator<=>(const Char& other) const;
  };
  struct String {
    std::string text;
    auto operator<=>(const String&) const = default;
  };
  // A word that starts with a capital or "_", or any text between single quotes.
  struct Term {
    std::string text;
    auto operator<=>(const Term&) const = default;
  };
  // Layout: some spaces, or a line break and an indentation.
  struct PP_break {
    int spaces;
    int offset;
    auto operator<=>(const PP_break&) const = default;
  };

  // Implicit, so that a list of tokens can be written as the list of its cases.
  Token(Symbol symbol) : value_(symbol) {}
  Token(Ident ident) : value_(std::move(ident)) {}
  Token(Int number) : value_(number) {}
  Token(Float number) : value_(number) {}
  Token(Char character) : value_(character) {}
  Token(String string) : value_(std::move(string)) {}
  Token(Term term) : value_(std::move(term)) {}
  Token(PP_break hint) : value_(hint) {}

  // The token's data if it is of that case, or else null.
  template <class Case>
  const Case* as() const {
    return std::get_if<Case>(&value_);
  }
  template <class Case>
  Case* as() {
    return std::get_if<Case>(&value_);
  }

  template <class Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), value_);
  }

  bool is(Symbol symbol) const { return as<Symbol>() != nullptr && *as<Symbol>() == symbol; }
  bool is_ident(std::string_view text) const {
    return as<Ident>() != nullptr && as<Ident>()->text == text;
  }
  // Whether the token is layout.
  bool is_PP() const {
    return as<Symbol>() != nullptr ? *as<Symbol>() >= PP_blank : as<PP_break>() != nullptr;
  }

  // How a symbol other than layout is written.
  static std::string_view spelling(Symbol symbol);

  // The precision of a float as it is written, in lower case: -2 for 12.50, 2 for 1.5e3.
  static int prec_of_sfloat(std::string_view lexeme);

  auto operator<=>(const Token&) const = default;

  void save(Writer& out) const;
  static Token load(Reader& in);

 private:
  std::variant<Symbol, Ident, Int, Float, Char, String, Term, PP_break> value_;
};

using Tokens = std::vector<Token>;

// Moves `more` to the end of `tokens`.
void append(Tokens& tokens, Tokens more);

}  // namespace velkaro
