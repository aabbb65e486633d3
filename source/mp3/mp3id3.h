// All that an MP3 file says about itself.
#pragma once

#include <optional>
#include <string>

#include "source/mp3/id3v2.h"
#include "source/mp3/io.h"

namespace velkaro::Mp3id3 {

namespace Id3f {

// DURATION in seconds, if it can be worked out, and then what the ID3v2 tag or else the ID3v1 tag
// has of TITLE, ARTIST, ALBUM, DATE, COMMENT, TRACKNUMBER and GENRE. Nothing if there is neither
// tag. No damage to the file is an error.
std::optional<TagList> read_tag(Io& file);

}  // namespace Id3f

// The same, for a file of the platform.
std::optional<TagList> read_tag(const std::string& path);

}  // namespace velkaro::Mp3id3
