// Cuts a mailbox into the header lines of its messages. Bodies are passed over.
#pragma once

#include <string>

#include "src/platform/line_reader.h"

namespace velkaro::Nsmail_l {

enum class Kind {
  Start,  // a line that starts with "From - ", and so the next message
  EOL,    // the empty line after the headers
  IDColon,
  DateColon,
  FromColon,
  ToColon,
  CcColon,
  SubjectColon,
  LengthColon,
  Others,  // any other line
  Eof,
};

struct Lexeme {
  Kind kind;
  std::string text = {};  // what follows the name of a header, with one space at each fold
};

class Buffer {
 public:
  explicit Buffer(const std::string& path) : lines_(path, InputFile::Kind::regular) {}

  // Moves past the first line of the next message, or answers false at the end of the file.
  bool skip_to_start();
  std::size_t start_line() const { return start_line_; }

  // The next header, whose name may be in any letter case. A Start is left for skip_to_start.
  Lexeme token();

 private:
  void unfold(std::string& text);

  LineReader lines_;
  std::size_t start_line_ = 0;
};

}  // namespace velkaro::Nsmail_l
