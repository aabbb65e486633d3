#pragma once

#include <ostream>
#include <string_view>

#include "src/syntax/lexer.h"
#include "src/syntax/printer.h"

namespace velkaro {

// All the tokens of a text.
inline Tokens lex(std::string_view text) {
  Tokens tokens;
  while (auto token = Lexer::token(text)) tokens.push_back(std::move(*token));
  return tokens;
}

inline void PrintTo(const Token& token, std::ostream* out) { *out << Syntax::stringizer({token}); }

}  // namespace velkaro
