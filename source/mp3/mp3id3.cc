/*
 * Gathers the tags of a file from its ID3v2 tag, or from ID3v1 if that gives nothing, and puts the
 * playing time in front. The two tags are not merged: an ID3v2 list wins even if it lacks a title.
 */
#include "source/mp3/mp3id3.h"

#include "source/mp3/audio_info.h"
#include "source/mp3/genres.h"
#include "source/mp3/id3v1.h"

namespace velkaro::Mp3id3 {
namespace {

std::optional<TagList> id3v2_tags(Io& file) {
  std::optional<TagList> tags = Id3v2f::read_tag(file);
  if (!tags) return std::nullopt;
  // Dereferenced unchecked, which relies on Id3v2f::read_tag keeping only frames that tag_name
  // knows. A frame kept there without a name here would be undefined behaviour.
  for (auto& [name, value] : *tags) name = *Id3v2f::tag_name(name);
  return tags;
}

std::optional<TagList> id3v1_tags(Io& file) {
  const std::optional<Id3v1f::Record> tag = Id3v1f::read_tag(file);
  if (!tag) return std::nullopt;
  TagList tags = {{"TITLE", tag->title},     {"ARTIST", tag->artist},
                  {"ALBUM", tag->album},     {"DATE", tag->year},
                  {"COMMENT", tag->comment}, {"TRACKNUMBER", std::to_string(tag->track)}};
  if (const auto genre = string_of_genre(tag->genre)) tags.emplace_back("GENRE", *genre);
  return tags;
}

std::optional<std::int64_t> duration(Io& file) {
  constexpr int sample_points = 300;
  // Audio that cannot be decoded, or that ends early, costs only the DURATION and not the tags
  // already found.
  try {
    return Infof::read_info_heuristic(sample_points, file).duration;
  } catch (const Decoding_error&) {
    return std::nullopt;
  } catch (const ShortRead&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<TagList> Id3f::read_tag(Io& file) {
  std::optional<TagList> tags = id3v2_tags(file);
  if (!tags) tags = id3v1_tags(file);
  // Without a tag the playing time is not even looked for, so it is never reported alone.
  if (!tags) return std::nullopt;
  if (const auto seconds = duration(file)) {
    tags->emplace(tags->begin(), "DURATION", std::to_string(*seconds));
  }
  return tags;
}

std::optional<TagList> read_tag(const std::string& path) {
  // The temporary Io lives until the end of this full expression, so the file stays open for the
  // whole reading and is closed before the caller gets the tags.
  return Id3f::read_tag(*Io::openfile(path));
}

}  // namespace velkaro::Mp3id3
