/*
 * Reads the tag's fixed-width fields from the end of the file and cuts each text at its first
 * zero.
 */
#include "source/mp3/id3v1.h"

#include "source/mp3/frame_text.h"

namespace velkaro::Mp3id3::Id3v1f {

std::optional<Record> read_tag(Io& file) {
  constexpr std::int64_t tag_size = 128;
  const std::int64_t offset = file.size() - tag_size;
  // A file shorter than the tag cannot hold one.
  if (offset < 0) return std::nullopt;
  const std::string tag = file.read_at(offset, tag_size);
  if (tag.size() != tag_size || !tag.starts_with("TAG")) return std::nullopt;

  const auto text = [&](std::size_t at, std::size_t size) {
    return text_of_latin1(until_zero(std::string_view(tag).substr(at, size)));
  };
  // A zero at byte 125 ends the comment early and marks byte 126 as the track number.
  return Record{
      .title = text(3, 30),
      .artist = text(33, 30),
      .album = text(63, 30),
      .year = text(93, 4),
      .comment = text(97, 30),
      .track = byte_at(tag, 125) == 0 ? byte_at(tag, 126) : 0,
      .genre = byte_at(tag, 127),
  };
}

}  // namespace velkaro::Mp3id3::Id3v1f
