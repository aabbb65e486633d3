/*
 * Checks conversion between the locale's encoding and UTF-8; each test sets LC_CTYPE first, since
 * that setting holds for the whole process.
 */
#include "interface/window/encoding.h"

#include <gtest/gtest.h>

#include <clocale>

#include "src/platform/error.h"

namespace velkaro::Gui {
namespace {

using namespace std::string_literals;

TEST(Encoding, ReplacesOnlyTheBytesThatAreNotUtf8) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(to_utf8("Ren\xc3\xa9"), "René");
  EXPECT_EQ(to_utf8("Ren\xe9 et Zo\xc3\xa9\xc3"), "Ren\uFFFD et Zoé\uFFFD");
  EXPECT_EQ(to_utf8("a\0b"s), "a\uFFFDb");
  EXPECT_EQ(from_utf8("René"), "Ren\xc3\xa9");
}

TEST(Encoding, ConvertsForALocaleThatIsNotUtf8) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  // Both \xe9 bytes and the zero byte are replaced, one mark each; the s suffix keeps the text
  // after the zero in the string.
  EXPECT_EQ(to_utf8("\xe9t\xe9\0 1999"s), "\uFFFDt\uFFFD\uFFFD 1999");
  EXPECT_EQ(from_utf8("plain"), "plain");
  EXPECT_THROW(from_utf8("René"), Failure);
}

}  // namespace
}  // namespace velkaro::Gui
