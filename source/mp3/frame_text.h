// The text in an ID3v2 frame, whose first byte names its encoding, as text of the locale. What is
// malformed, or not in the locale's character set, becomes a replacement character or "?".
#pragma once

#include <string>
#include <string_view>

namespace velkaro::Mp3id3 {

// The first string of a text frame.
std::string text_of_frame(std::string_view content);

// The comment of a COMM frame, which follows a language code and a short description.
std::string comment_of_frame(std::string_view content);

}  // namespace velkaro::Mp3id3
