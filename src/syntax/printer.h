// Tokens to text, with the blanks and escapes that make it read back as the same tokens.
// Bytes that need no escape are written as they are, so UTF-8 text stays readable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/syntax/formatter.h"
#include "src/syntax/token.h"

namespace velkaro::Syntax {

// The tokens on one line: every layout token becomes one space.
std::string stringizer(const Tokens& tokens);

// The same, at the end of a text.
void append_text(std::string& text, const Tokens& tokens);

// With line breaks. `previous` decides whether the first token needs a blank before it.
void pp_print_token(Formatter& out, const Token& previous, const Token& token);
void pp_print_tokens2(Formatter& out, const Token& previous, const Tokens& tokens);
void pp_print_tokens(Formatter& out, const Tokens& tokens);

// On standard output.
void print_tokens(const Tokens& tokens);
void print_string(std::string_view text);
void print_int(std::int64_t number);

double power10(int n);

// A term as it is written between single quotes.
std::string term_escaped(std::string_view term);

}  // namespace velkaro::Syntax
