#pragma once

#include <string>
#include <string_view>

#include "src/platform/files.h"

namespace velkaro {

// Goes through a file line by line, holding only a window of it. Lines end in LF or CRLF.
class LineReader {
 public:
  static constexpr std::size_t window_size = 65536;

  explicit LineReader(const std::string& path, InputFile::Kind kind = InputFile::Kind::any)
      : file_(path, kind), window_(window_size, '\0') {}

  bool at_end() { return ahead(1).empty(); }

  // Whether the current line starts with a short text.
  bool starts_with(std::string_view prefix) { return ahead(prefix.size()).starts_with(prefix); }

  // A short start of the current line: `wanted` bytes of it at most, without its line end.
  std::string_view start(std::size_t wanted) {
    const std::string_view rest = ahead(wanted).substr(0, wanted);
    return rest.substr(0, rest.find('\n'));
  }

  // These move to the next line. The text is without its line end.
  std::string take();
  void skip();

  // The number of the current line, from 1.
  std::size_t line() const { return line_; }

 private:
  std::string_view ahead(std::size_t wanted);
  void pass_line(auto on_piece);

  InputFile file_;
  std::string window_;
  std::size_t begin_ = 0;  // the unread part of the window
  std::size_t end_ = 0;
  std::size_t line_ = 1;
};

}  // namespace velkaro
