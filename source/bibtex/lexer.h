// Cuts a BibTeX file into tokens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro::Bibtex_l {

enum class Kind {
  Start,     // @
  Comma,     // ,
  LeftAcc,   // {
  RightAcc,  // }
  Quote,     // "
  Eq,        // =
  White,     // spaces, tabs and line ends
  Ident,     // letters
  Others,    // any other byte, or a backslash with the byte after it
  Eof,
};

struct Lexeme {
  Kind kind;
  std::string_view text;
};

// The token at the front of a text.
Lexeme token(std::string_view text);

// The text with one space for each of its White tokens.
std::string squeeze(std::string_view text);

// The text without the backslashes that escape a quote or a backslash, and with a space for every
// tab and newline.
std::string norm_string(std::string_view text);

// A whole file, with CRLF read as LF, and one token of look-ahead. Every text that it gives out is
// a view of the file and lives as long as the buffer.
class Buffer {
 public:
  explicit Buffer(const std::string& path);
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Moves past the at sign of the next entry, or answers false at the end of the file. @string,
  // @preamble, @comment and stray at signs open no entry.
  bool skip_to_start();
  std::size_t start_line();

  const Lexeme& peek() const { return next_; }
  void junk() { seek(position_ + next_.text.size()); }
  bool accept(Kind kind);

  // Consumes every token up to the next brace, quote or at sign.
  void junk_text();

  std::size_t position() const { return position_; }
  std::string_view between(std::size_t begin, std::size_t end) const;

  // Whether the next token is an at sign that starts its line and is followed by a type and a
  // brace.
  bool at_entry_line() const;

  // A value that is never closed swallows the rest of the file. The first time, this goes back to
  // the start of its entry, to find the entries in it. From then on the file counts as damaged, and
  // no value may run over an entry line, so that nothing is read a third time.
  void back_out_of_value();
  bool is_damaged() const { return damaged_; }

 private:
  void seek(std::size_t position);
  bool at_line_start() const;
  std::optional<std::string_view> type_ahead() const;

  std::string text_;
  std::size_t position_ = 0;
  Lexeme next_;
  std::size_t start_ = 0;  // just after the at sign of the current entry
  bool damaged_ = false;

  // Lines are counted only as far as they are asked for.
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
};

}  // namespace velkaro::Bibtex_l
