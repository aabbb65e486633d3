/*
 * Reads the ID3v2 tag at the start of a file into a list of named texts. read_tag checks the
 * header, undoes what was done to the whole body and passes it to read_frames, which unwraps the
 * frames that tag_name knows and decodes their text. Versions 2.3 and 2.4 differ in sizes, flags
 * and unsynchronisation, so the version is passed along throughout.
 */
#include "source/mp3/id3v2.h"

#include <algorithm>
#include <array>
#include <iostream>

#include "source/mp3/frame_text.h"

namespace velkaro::Mp3id3::Id3v2f {
namespace {

constexpr std::size_t header_size = 10;  // of the tag, and of each frame

struct Header {
  unsigned version;
  bool unsynchronised;
  bool extended;
  std::int64_t size;  // of what follows the header
};

std::optional<Header> read_header(Io& file) {
  const std::string bytes = file.read_at(0, header_size);
  if (bytes.size() < header_size || !bytes.starts_with("ID3")) return std::nullopt;
  const unsigned flags = byte_at(bytes, 5);
  // The tag's size has seven bits to a byte: 00 00 02 01 is 2 * 128 + 1 = 257.
  return Header{byte_at(bytes, 3), (flags & 0x80) != 0, (flags & 0x40) != 0,
                syncsafe(bytes.substr(6))};
}

// Clamped, because a count from a damaged tag may exceed the bytes, and substr would then throw.
std::string_view after(std::string_view bytes, std::size_t count) {
  return bytes.substr(std::min(count, bytes.size()));
}

// Takes out the zero that a writer puts after each 0xFF, lest a player take the tag for audio.
std::string resynchronised(std::string_view bytes) {
  std::string plain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The test looks at the stored bytes, not at the result, so FF 00 00 becomes FF 00: only the
    // first zero goes.
    if (i == 0 || bytes[i] != '\0' || byte_at(bytes, i - 1) != 0xFF) plain += bytes[i];
  }
  return plain;
}

std::string_view after_extended_header(std::string_view body, const Header& tag) {
  if (!tag.extended) return body;
  // Only from version 2.4 on does the size count itself.
  return after(body, syncsafe(body.substr(0, 4)) + (tag.version == 3 ? 4 : 0));
}

// A frame's own bytes, without what its flags have added. Nothing if it is compressed or encrypted.
std::optional<std::string> unwrap(std::string_view stored, unsigned flags, const Header& tag) {
  const auto has = [flags](unsigned bits) { return (flags & bits) != 0; };
  if (tag.version == 3) {
    constexpr unsigned scrambled = 0xC0, grouped = 0x20;
    if (has(scrambled)) return std::nullopt;
    // Version 2.3 unsynchronises the tag as a whole, which read_tag has already undone.
    return std::string(after(stored, has(grouped) ? 1 : 0));
  }
  constexpr unsigned grouped = 0x40, scrambled = 0x0C, unsynchronised = 0x02, with_length = 0x01;
  if (has(scrambled)) return std::nullopt;
  const std::string bytes =
      has(unsynchronised) || tag.unsynchronised ? resynchronised(stored) : std::string(stored);
  // A group byte and a four-byte length may stand before the content, so up to five bytes go.
  return std::string(after(bytes, (has(grouped) ? 1 : 0) + (has(with_length) ? 4 : 0)));
}

std::optional<TagList> read_frames(std::string_view frames, const Header& tag) {
  TagList list;
  std::string_view rest = frames;
  // A zero in place of an id is the padding after the last frame.
  while (rest.size() >= header_size && big_endian(rest.substr(0, 4)) != 0) {
    const std::string_view id = rest.substr(0, 4);
    // The same bytes differ by version: 00 00 01 00 is 256 in 2.3 but 128 in 2.4.
    const std::size_t size = (tag.version == 3 ? big_endian : syncsafe)(rest.substr(4, 4));
    if (size > rest.size() - header_size) {
      // If the very first frame overruns the tag, nothing in it is believed. A later one ends the
      // list but keeps the frames before it.
      if (rest.size() == frames.size()) return std::nullopt;
      break;
    }
    if (tag_name(id)) {
      if (const auto content = unwrap(rest.substr(header_size, size), byte_at(rest, 9), tag)) {
        list.emplace_back(id, id == "COMM" ? comment_of_frame(*content) : text_of_frame(*content));
      }
    }
    rest.remove_prefix(header_size + size);
  }
  // The last frame of the tag comes first in the list.
  std::ranges::reverse(list);
  return list;
}

}  // namespace

std::optional<std::string_view> tag_name(std::string_view frame_id) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> names = {{
      {"TIT2", "TITLE"},
      {"TPE1", "ARTIST"},
      {"TALB", "ALBUM"},
      {"TYER", "DATE"},
      {"COMM", "COMMENT"},
      {"TRCK", "TRACKNUMBER"},
      {"TCON", "GENRE"},
  }};
  for (const auto& [id, name] : names) {
    if (id == frame_id) return name;
  }
  return std::nullopt;
}

std::optional<TagList> read_tag(Io& file) {
  const std::optional<Header> tag = read_header(file);
  if (!tag || tag->version < 3) return std::nullopt;
  // Such a tag is still read, by the rules of 2.4.
  if (tag->version > 4) std::cerr << "Warning: id3v2 tag version is greater than 2.4\n";

  std::string body = file.read_at(header_size, tag->size);
  // This must come before the extended header and the frames are read, as their sizes in 2.3 count
  // the bytes without the added zeros. In 2.4 they count them, so there unwrap does it frame by
  // frame.
  if (tag->version == 3 && tag->unsynchronised) body = resynchronised(body);
  return read_frames(after_extended_header(body, *tag), *tag);
}

// Versions that read_tag refuses count here as well, so the search for audio passes over their
// tags too.
std::int64_t tag_end(Io& file) {
  const std::optional<Header> tag = read_header(file);
  return tag ? std::int64_t{header_size} + tag->size : 0;
}

}  // namespace velkaro::Mp3id3::Id3v2f
