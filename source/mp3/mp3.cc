/*
 * Turns the tags of one MP3 file into a single record and supplies the source kind with its
 * callbacks for reading, describing and opening. get_parts reads the tags, picks the preview and
 * passes the converted fields to the sink; a file without tags still yields a record, with no
 * fields and its path as preview.
 */
#include "source/mp3/mp3.h"

#include <algorithm>
#include <utility>

#include "source/mp3/mp3id3.h"
#include "src/platform/platform.h"
#include "src/support/launchers.h"
#include "src/support/text.h"

namespace velkaro::Mp3 {
namespace {

FieldList fields_of(const Mp3id3::TagList& tags) {
  FieldList fields;
  for (const auto& [name, value] : tags) {
    // These two become integers, and are left out if their text is not one. Every other tag stays
    // text.
    if (name != "DATE" && name != "DURATION") {
      Vlist list{value};
      fields.push_back({lower_case(name), std::move(list)});
    } else if (const auto number = Fields::integer_of(value)) {
      fields.push_back({lower_case(name), Vint{*number}});
    }
  }
  // Tags arrive with DURATION in front and ID3v2 frames from last to first, so this restores the
  // order of the frames and puts DURATION at the end.
  std::ranges::reverse(fields);
  return fields;
}

Tokens content(const std::string& path, const RecordKey& song) {
  return {Token::Ident{"file"}, Token::PP_blank,         Token::Minus,    Token::Ident{"k"},
          Token::PP_blank,      Token::String{song.key}, Token::PP_blank, Token::String{path}};
}

void open(const std::string& path, const std::string& /*key*/) { play(path); }

}  // namespace

void get_parts(const std::string& path, const Fields::PartSink& sink) {
  const Mp3id3::TagList tags = Mp3id3::read_tag(path).value_or(Mp3id3::TagList());
  // The first match in the list, which for an ID3v2 tag with several titles is the last one in the
  // file.
  const auto title = std::ranges::find(tags, "TITLE", &Mp3id3::TagList::value_type::first);
  std::string preview = title != tags.end() ? title->second : path;
  FieldList fields = fields_of(tags);
  sink({"", std::move(preview), std::move(fields)});
}

KindPtr<Source> Src() {
  return Fields::Make({get_parts},
                      {.suffixes = {"mp3"}, .content_of_path_ref = content, .open_ref = open});
}

void play(const std::string& path) {
  const std::string system = Platform::current().os_type();
  if (system == "Cygwin") Common::winamp_cygwin(path);
  if (system == "Unix") Common::xmms(path);
}

}  // namespace velkaro::Mp3
