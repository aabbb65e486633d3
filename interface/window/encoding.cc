/*
 * Converts text between the locale's encoding and UTF-8. to_utf8 goes in rounds:
 * append_valid_start converts as much as it can, one byte is replaced and skipped, and the next
 * round starts behind it. from_utf8 has no such fallback and throws.
 */
#include "interface/window/encoding.h"

#include "interface/window/toolkit.h"
#include "src/platform/error.h"

namespace velkaro::Gui {
namespace {

// Converts the text up to its first bad byte, and returns how far that is.
std::size_t append_valid_start(std::string& utf8, std::string_view text) {
  if (g_get_charset(nullptr)) {
    const char* end = nullptr;
    // Given a length, the validation also stops at a zero byte, as the other branch does with
    // find.
    g_utf8_validate(text.data(), std::ssize(text), &end);
    utf8.append(text.data(), end);
    return end - text.data();
  }
  gsize valid = 0;
  const auto convert = [&](std::string_view part) {
    return Owned<char>(g_locale_to_utf8(part.data(), std::ssize(part), &valid, nullptr, nullptr));
  };
  Owned<char> converted = convert(text.substr(0, text.find('\0')));
  // A failed conversion still sets valid to the offset of the bad byte. If that is 2, the second
  // try converts just the first two bytes.
  if (!converted) converted = convert(text.substr(0, valid));
  if (!converted) return 0;
  utf8 += converted.get();
  return valid;
}

}  // namespace

std::string to_utf8(std::string_view text) {
  std::string utf8;
  while (!text.empty()) {
    text.remove_prefix(append_valid_start(utf8, text));
    if (text.empty()) break;
    utf8 += "\uFFFD";
    text.remove_prefix(1);
  }
  return utf8;
}

std::string from_utf8(const std::string& text) {
  const Owned<char> converted(g_locale_from_utf8(text.c_str(), -1, nullptr, nullptr, nullptr));
  if (!converted) throw Failure("The text cannot be written in the encoding of the locale.");
  return converted.get();
}

}  // namespace velkaro::Gui
