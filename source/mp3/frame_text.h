// The text of an ID3 tag as text of the locale: that of an ID3v2 frame, whose first byte names its
// encoding, and the Latin-1 of an ID3v1 tag. What is malformed, or not in the locale's character
// set, becomes a replacement character or "?". When memory runs out, each throws std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::Mp3id3 {

// Text in Latin-1, such as each text of an ID3v1 tag.
std::string text_of_latin1(std::string_view bytes);

// The first string of a text frame.
std::string text_of_frame(std::string_view content);

// The comment of a COMM frame, which follows a language code and a short description.
std::string comment_of_frame(std::string_view content);

}  // namespace velkaro::Mp3id3
