#pragma once

#include <ostream>
#include <string_view>
#include <utility>

#include "src/syntax/lexer.h"
#include "src/syntax/printer.h"

namespace velkaro {

// All the tokens of a text.
inline Tokens lex(std::string_view text) {
  Tokens tokens;
  while (auto token = Lexer::token(text)) tokens.push_back(std::move(*token));
  return tokens;
}

// An update of two texts, such as a rule's query and change, or an axiom's two features. Both are
// lexed, in order, before the update is made of them, so that no lexing follows a member that
// owns memory.
template <class Update, class... Rest>
Update lexed(std::string_view first, std::string_view second, Rest... rest) {
  Tokens one = lex(first);
  Tokens two = lex(second);
  return {std::move(one), std::move(two), std::move(rest)...};
}

inline void PrintTo(const Token& token, std::ostream* out) { *out << Syntax::stringizer({token}); }

}  // namespace velkaro
