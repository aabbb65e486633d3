#include "src/platform/conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro {
namespace {

using namespace std::string_literals;

TEST(Conversion, MendsWhatItCannotConvertAndGoesOn) {
  struct Case {
    const char* from;
    const char* to;
    std::string input;
    std::string expected;
    std::size_t unit = 1;  // the bytes that the mend passes over
  };
  const Case cases[] = {
      {"WINDOWS-1252", "UTF-8", "caf\xE9 \x81 \x80", "café ? €"},
      {"UTF-8", "ASCII", "\xE9t\xC3\xA9", "?t??"},
      {"UTF-8", "UTF-16LE", "ab\xE2\x82", "a\0b\0|"s},
      {"UTF-16LE", "UTF-8", "a\0\x00\xD8z\0\x00\xD8"s, "a?z|", 2},
      // The escape back to ASCII that a charset with shift states writes at the end.
      {"UTF-8", "ISO-2022-JP", "\xE3\x81\x82", "\x1B$B$\"\x1B(B"},
      {"UTF-8", "UTF-8", std::string(10000, 'x'), std::string(10000, 'x')},
      {"UTF-8", "UTF-8", "", ""},
  };
  for (const auto& [from, to, input, expected, unit] : cases) {
    // Marks each place where the conversion stops, and passes over a unit, or all that a
    // cut-short character leaves.
    const auto marked = [unit](std::string_view rest, bool cut_short, std::string& text) {
      text += cut_short ? '|' : '?';
      return cut_short ? rest.size() : unit;
    };
    auto conversion = Conversion::between(from, to);
    ASSERT_TRUE(conversion) << from << " to " << to;
    EXPECT_EQ((*conversion)(input, marked), expected) << from << " to " << to;
    EXPECT_EQ((*conversion)(input, marked), expected) << "again, " << from << " to " << to;
  }
}

TEST(Conversion, IsNothingBetweenCharsetsThatTheSystemDoesNotKnow) {
  EXPECT_FALSE(Conversion::between("NO-SUCH-CHARSET", "UTF-8"));
  EXPECT_FALSE(Conversion::between("UTF-8", "NO-SUCH-CHARSET"));
}

}  // namespace
}  // namespace velkaro
