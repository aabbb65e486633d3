// The ID3v1 tag: the last 128 bytes of a file.
#pragma once

#include <optional>
#include <string>

#include "source/mp3/io.h"

namespace velkaro::Mp3id3::Id3v1f {

// The tag names no encoding, so its texts are read as Latin-1, the encoding 0 of ID3v2, and given
// in the locale's encoding.
struct Record {
  std::string title;
  std::string artist;
  std::string album;
  std::string year;
  std::string comment;
  unsigned track;  // 0 when there is none
  unsigned genre;
};

std::optional<Record> read_tag(Io& file);

}  // namespace velkaro::Mp3id3::Id3v1f
