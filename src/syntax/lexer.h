// Cuts text into tokens. Text is bytes: anything but printable ASCII belongs between quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/platform/error.h"
#include "src/syntax/token.h"

namespace velkaro::Lexer {

class IntegerTooLarge : public Failure {
 public:
  IntegerTooLarge() : Failure("int_of_string") {}
};

// Takes the next token off the front of the text; nothing at its end. Throws Failure at a byte that
// starts no token, and at a number that cannot be converted.
std::optional<Token> token(std::string_view& text);

// Removes the escapes of a quoted text: \n and \t, and a backslash before any other byte.
std::string norm_string(std::string_view text);

}  // namespace velkaro::Lexer
