#include "source/fields.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <array>

#include "source/digest.h"
#include "src/syntax/printer.h"

namespace velkaro {
namespace {

// The value is made first, so that nothing that may throw follows the name in a braced list.
Field field(const char* name, FieldValue value) { return {name, std::move(value)}; }

TEST(Fields, PrintAsADescription) {
  const Tokens descr =
      Fields::prints({field("draft", Vflag{}), field("", Vatom{"My folder"}),
                      field("cc", Vlist::of({})), field("to", Vlist::of({"a", "b"})),
                      field("issn-l.2", Vint{-4}), field("date", Vdate{3, "September", 2004}),
                      field("short", Vdate{3, "M", 2004}), field("time", Vtime{9, 5, 7})});
  EXPECT_EQ(Syntax::stringizer(descr),
            R"(draft, 'My folder', cc, to is "a, b", issn_l_2 = -4, date = 3 sep 2004, )"
            "short = 3 m 2004, time = 9:5:7");
  EXPECT_EQ(Syntax::stringizer(Fields::prints(Fields::add({"", Vflag{}}, {}))), "*");
}

TEST(Fields, AnIntegerIsTheWholeText) {
  const std::pair<const char*, std::int64_t> integers[] = {
      {"2004", 2004}, {"007", 7}, {"-3", -3}, {"+3", 3}, {"0x1F", 31}, {"0o17", 15}, {"-0b11", -3}};
  for (const auto& [text, value] : integers) EXPECT_EQ(Fields::integer_of(text), value) << text;
  for (const char* text : {"", "-", "0x", "--3", "2/3", " 1", "1999a", "9223372036854775808"}) {
    EXPECT_EQ(Fields::integer_of(text), std::nullopt) << text;
  }
}

// The digest of GLib's checksum.
Digest checksum_of(std::string_view text) {
  GChecksum* const md5 = g_checksum_new(G_CHECKSUM_MD5);
  g_checksum_update(md5, reinterpret_cast<const guchar*>(text.data()), std::ssize(text));
  std::array<guint64, 2> halves{};
  gsize size = sizeof halves;
  g_checksum_get_digest(md5, reinterpret_cast<guint8*>(halves.data()), &size);
  g_checksum_free(md5);
  return {GUINT64_FROM_BE(halves[0]), GUINT64_FROM_BE(halves[1])};
}

// Digests are saved, and are part of refs, so they must be the same on every machine and in every
// version: those that GLib's checksum gave, for texts that end their last block at each place.
TEST(Digest, IsMd5) {
  EXPECT_EQ(Digest::of("abc"), (Digest{0x900150983cd24fb0, 0xd6963f7d28e17f72}));
  EXPECT_EQ(Digest::of("abc").abbreviation(), "90015098");
  std::string text;
  for (int length = 0; length <= 300; ++length) {
    EXPECT_EQ(Digest::of(text), checksum_of(text)) << length;
    text += static_cast<char>(length * 37 + 11);
  }
}

}  // namespace
}  // namespace velkaro
