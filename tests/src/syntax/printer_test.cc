#include "src/syntax/printer.h"

#include <gtest/gtest.h>

#include "tests/support/tokens.h"

namespace velkaro {
namespace {

TEST(Printer, StringsAndTermsOfAnyBytesReadBack) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const Tokens tokens = {Token::String{every_byte}, Token::Term{every_byte}};
  EXPECT_EQ(lex(Syntax::stringizer(tokens)), tokens);
}

}  // namespace
}  // namespace velkaro
