// The reader of a text in which each record opens with a mark, and the rest is of no interest.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <utility>

#include "source/record_file.h"
#include "src/platform/files.h"

namespace velkaro::Fields_lexyacc {

// A file as its lexer reads it. skip_to_start moves past the next mark, or answers false at the end
// of the file; start_line is the line of that mark.
template <class T>
concept LexerBuffer = std::constructible_from<T, std::string> && requires(T buffer) {
  { buffer.skip_to_start() } -> std::same_as<bool>;
  { buffer.start_line() } -> std::same_as<std::size_t>;
};

// `entry` parses what follows a mark. A record that it cannot read is reported and left out. A text
// file that is missing counts as one record without a key or fields.
template <LexerBuffer Buffer>
Fields::PartReader Make(std::optional<RecordPart> (*entry)(Buffer&),
                        const Fields::TextOfSource& text_of_source = std::identity()) {
  const auto get_parts = [=](const std::string& location, const Fields::PartSink& sink) {
    const std::string path = text_of_source(location);
    if (!file_exists(path)) return sink({});
    for (Buffer buffer(path); buffer.skip_to_start();) {
      if (std::optional<RecordPart> part = entry(buffer)) {
        sink(std::move(*part));
      } else {
        Fields::report_dropped(path, buffer.start_line());
      }
    }
  };
  return {get_parts, text_of_source};
}

}  // namespace velkaro::Fields_lexyacc
