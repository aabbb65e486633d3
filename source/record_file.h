// The one kind of source behind every file that holds records. Each record is an object, described
// by the file and by its own fields. On update, a file that has changed is read again, and only the
// records that are new, changed or gone are announced.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/contract/source.h"
#include "source/fields.h"

namespace velkaro {

// One record, as a reader finds it.
struct RecordPart {
  std::string ref;  // its key in the file, which may be empty or shared with other records
  std::string preview;
  FieldList fields;
};

// Where a record was in its file at the last reading.
struct RecordKey {
  std::string key;
  std::size_t occurrence = 0;  // the number of earlier records with the same key
};

namespace Fields {

using PartSink = std::function<void(RecordPart)>;
using TextOfSource = std::function<std::string(const std::string& location)>;

// How the files of one format are read.
struct PartReader {
  // Hands over the records one at a time, in the order of the file.
  std::function<void(const std::string& location, const PartSink& sink)> get_parts;

  // The file that holds the records, which need not be the location itself.
  TextOfSource text_of_source = std::identity();
};

// What the records of one format stand for.
struct Param {
  std::vector<std::string> suffixes;
  std::function<Tokens(const std::string& location, const RecordKey& record)> content_of_path_ref;
  std::function<void(const std::string& location, const std::string& key)> open_ref;
  std::function<Preview(const std::string& location, const std::string& key, std::string text)>
      preview = [](auto&, auto&, std::string text) { return preview::Text{std::move(text)}; };
};

// The kind takes every location that ends with one of the suffixes and is not a directory.
KindPtr<Source> Make(PartReader reader, Param param);

// Tells the user, on standard error, of a record that a reader has to leave out.
void report_dropped(const std::string& path, std::size_t line);

}  // namespace Fields
}  // namespace velkaro
