/*
 * Converts tag text in two steps: the bytes are first decoded to valid UTF-8, with malformed parts
 * replaced, and then converted to the locale's charset. Strings reads the encoding byte of an
 * ID3v2 frame and hands out its strings in order, moving past each, so the order of calls on it
 * matters.
 */
#include "source/mp3/frame_text.h"

#include <glib.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "source/mp3/io.h"
#include "src/platform/conversion.h"

namespace velkaro::Mp3id3 {
namespace {

void append_utf8(std::string& text, gunichar character) {
  constexpr gunichar replacement = 0xFFFD;
  std::array<char, 6> bytes{};
  // A lone half of a surrogate pair fails this test and is replaced.
  const gunichar valid = g_unichar_validate(character) ? character : replacement;
  text.append(bytes.data(), g_unichar_to_utf8(valid, bytes.data()));
}

// Each byte that does not start a character of UTF-8 becomes a replacement character.
std::string valid_utf8(std::string_view bytes) {
  constexpr std::string_view replacement = "\uFFFD";
  std::string text;
  text.reserve(bytes.size());
  // Each round copies the valid part, then replaces and drops one bad byte, so the loop ends. "a",
  // 0xFF, "b" becomes "a", U+FFFD, "b".
  for (const char* invalid = nullptr;
       !g_utf8_validate(bytes.data(), std::ssize(bytes), &invalid);) {
    text.append(bytes.data(), invalid).append(replacement);
    bytes.remove_prefix(static_cast<std::size_t>(invalid - bytes.data()) + 1);
  }
  return text.append(bytes);
}

std::string utf8_of_latin1(std::string_view bytes) {
  std::string text;
  // Without the cast, a signed char such as 0xE9 would turn into a huge number and be replaced
  // instead of becoming U+00E9.
  for (const char latin1 : bytes) append_utf8(text, static_cast<unsigned char>(latin1));
  return text;
}

// A character that the locale's charset lacks becomes "?". The text is valid UTF-8.
std::string to_locale(std::string utf8) {
  const std::string charset = nl_langinfo(CODESET);
  if (charset == "UTF-8") return utf8;
  auto conversion = Conversion::between("UTF-8", charset);
  // If there is no conversion to the charset, the text stays in UTF-8.
  if (!conversion) return utf8;
  // The callback returns how many bytes to pass over, here one whole character. Stepping this way
  // relies on the input being valid UTF-8.
  return (*conversion)(utf8, [](std::string_view rest, bool /*cut_short*/, std::string& text) {
    text += '?';
    return static_cast<std::size_t>(g_utf8_next_char(rest.data()) - rest.data());
  });
}

// The strings of a frame, each ended by a zero or by the frame.
class Strings {
 public:
  // Empty content reads as encoding 0, Latin-1, and yields empty strings.
  explicit Strings(std::string_view content) : rest_(content) {
    encoding_ = take_byte();
    big_endian_ = encoding_ == utf16_big_endian;
  }

  // Clamped, so skipping past the end, as for a last string without a zero, just leaves nothing.
  void skip_bytes(std::size_t count) { rest_.remove_prefix(std::min(count, rest_.size())); }

  // The next one, in UTF-8.
  std::string take() {
    if (encoding_ == utf16 || encoding_ == utf16_big_endian) return take_utf16();
    const std::string bytes(until_zero(rest_));
    skip_bytes(bytes.size() + 1);
    if (encoding_ == utf8) return valid_utf8(bytes);
    return utf8_of_latin1(bytes);
  }

 private:
  enum Encoding : unsigned { utf16 = 1, utf16_big_endian, utf8 };  // any other is Latin-1

  unsigned take_byte() {
    const unsigned byte = rest_.empty() ? 0 : byte_at(rest_, 0);
    skip_bytes(1);
    return byte;
  }

  // Zero at the end.
  gunichar peek_unit() const {
    // A single leftover byte counts as the end too.
    if (rest_.size() < 2) return 0;
    return byte_at(rest_, big_endian_ ? 0 : 1) << 8 | byte_at(rest_, big_endian_ ? 1 : 0);
  }

  gunichar take_unit() {
    const gunichar unit = peek_unit();
    skip_bytes(2);
    return unit;
  }

  std::string take_utf16() {
    constexpr gunichar byte_order_mark = 0xFEFF, swapped_mark = 0xFFFE;
    constexpr gunichar surrogate_bits = 0xFC00, high = 0xD800, low = 0xDC00;
    // A mark that reads as swapped shows that the other byte order is in use; after the switch it
    // reads as a proper mark and is skipped. The order stays for later strings, so one without a
    // mark is read like the one before it.
    if (peek_unit() == swapped_mark) big_endian_ = !big_endian_;
    if (peek_unit() == byte_order_mark) skip_bytes(2);

    std::string text;
    while (gunichar unit = take_unit()) {
      if ((unit & surrogate_bits) == high && (peek_unit() & surrogate_bits) == low) {
        // For example, 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        unit = 0x10000 + ((unit - high) << 10) + (take_unit() - low);
      }
      append_utf8(text, unit);
    }
    return text;
  }

  std::string_view rest_;
  unsigned encoding_;
  bool big_endian_;
};

}  // namespace

std::string text_of_latin1(std::string_view bytes) { return to_locale(utf8_of_latin1(bytes)); }

std::string text_of_frame(std::string_view content) { return to_locale(Strings(content).take()); }

std::string comment_of_frame(std::string_view content) {
  constexpr std::size_t language_size = 3;
  Strings strings(content);
  strings.skip_bytes(language_size);
  // Called only to move past the description.
  strings.take();
  return to_locale(strings.take());
}

}  // namespace velkaro::Mp3id3
