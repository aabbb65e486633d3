// The ID3v2 tag at the start of a file, in versions 2.3 and 2.4.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/mp3/io.h"

namespace velkaro::Mp3id3 {

// Names with their values.
using TagList = std::vector<std::pair<std::string, std::string>>;

namespace Id3v2f {

// What a frame is called in a list of tags, such as TITLE for TIT2, if it is one that we keep.
std::optional<std::string_view> tag_name(std::string_view frame_id);

// The frames that we keep, from the last to the first, with their texts in the locale's encoding.
// A damaged frame ends the tag. Nothing if there is no tag, or it is damaged from the start.
std::optional<TagList> read_tag(Io& file);

// The offset after the tag, of whatever version; 0 if there is none.
std::int64_t tag_end(Io& file);

}  // namespace Id3v2f
}  // namespace velkaro::Mp3id3
