// The toolkit speaks UTF-8; everything else is in the locale's encoding.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::Gui {

// Never fails: a byte that means nothing in the locale, or is zero, becomes U+FFFD.
std::string to_utf8(std::string_view text);

// Throws Failure if the locale has no way to write one of the characters.
std::string from_utf8(const std::string& text);

}  // namespace velkaro::Gui
