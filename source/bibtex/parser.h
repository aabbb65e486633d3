// Reads the entries of a BibTeX file. Macros and "#" are not expanded, and an entry must stand
// between braces and have at least one field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/bibtex/lexer.h"
#include "source/record_file.h"

namespace velkaro::Bibtex_p {

// A field as it stands in the buffer, without the braces or quotes around its value.
struct RawField {
  std::string_view name;
  std::string_view value;
};

struct Entry {
  std::string type;  // in lower case
  std::string key;
  std::vector<RawField> fields;
};

// The entry whose at sign has just been skipped, unless it is broken.
std::optional<Entry> entry(Bibtex_l::Buffer& buffer);

// The name in lower case, and the value with single spaces. Authors are abbreviated. A year, volume
// or number is an integer, or else a Vflag.
Field normalise(const RawField& field);

// The same entry as a record: its type, its key as "ref", its fields, and a citation as preview.
std::optional<RecordPart> start(Bibtex_l::Buffer& buffer);

// Writes a text on standard error and returns it, to trace the parser.
std::string ret(std::string text);

}  // namespace velkaro::Bibtex_p
