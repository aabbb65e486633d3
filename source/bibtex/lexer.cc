/*
 * Cuts text into tokens on demand, by looking bytes up in a table, and keeps a cursor over a whole
 * file. The function token measures the token at the front of a view without copying it. Buffer
 * calls it again after each move, so that next_ is the token at position_. A reader calls
 * skip_to_start first: it records where the entry starts, and both start_line and
 * back_out_of_value rest on that mark.
 */
#include "source/bibtex/lexer.h"

#include <algorithm>
#include <array>

#include "src/platform/files.h"
#include "src/support/text.h"

namespace velkaro::Bibtex_l {
namespace {

constexpr std::array<Kind, 256> kinds = [] {
  std::array<Kind, 256> table{};
  for (int c = 0; c < 256; ++c) {
    // Every slot is written here, since a zeroed one would read as Start, the first enumerator.
    table[c] = is_letter(static_cast<char>(c)) ? Kind::Ident : Kind::Others;
  }
  table['@'] = Kind::Start;
  table[','] = Kind::Comma;
  table['{'] = Kind::LeftAcc;
  table['}'] = Kind::RightAcc;
  table['"'] = Kind::Quote;
  table['='] = Kind::Eq;
  table[' '] = table['\t'] = table['\n'] = Kind::White;
  return table;
}();

// Without the cast, bytes from 0x80 up would be negative indices where char is signed.
Kind kind_of(char c) { return kinds[static_cast<unsigned char>(c)]; }

std::string without_carriage_returns(std::string text) {
  std::size_t kept = std::min(text.find("\r\n"), text.size());
  for (std::size_t i = kept; i < text.size(); ++i) {
    // A lone carriage return stays. At the last byte, text[i + 1] is the terminating zero of
    // std::string, so the test stays in bounds.
    if (text[i] != '\r' || text[i + 1] != '\n') text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}

// Takes the next token that is not white off the text.
Lexeme take_after_white(std::string_view& text) {
  if (const Lexeme first = token(text); first.kind == Kind::White) {
    text.remove_prefix(first.text.size());
  }
  const Lexeme next = token(text);
  text.remove_prefix(next.text.size());
  return next;
}

bool is_entry_type(std::string_view type) {
  const std::string name = lower_case(type);
  return name != "string" && name != "preamble" && name != "comment";
}

}  // namespace

Lexeme token(std::string_view text) {
  if (text.empty()) return {Kind::Eof, text};
  const Kind kind = kind_of(text.front());
  // A backslash takes the next byte along, so \{ is one Others token and opens no group. If the
  // backslash comes last, substr cuts the length back to 1.
  std::size_t length = text.front() == '\\' ? 2 : 1;
  if (kind == Kind::White || kind == Kind::Ident) {
    while (length < text.size() && kind_of(text[length]) == kind) ++length;
  }
  return {kind, text.substr(0, length)};
}

std::string squeeze(std::string_view text) {
  std::string squeezed(text);
  std::size_t kept = 0;
  bool after_white = false;
  bool escaped = false;
  for (const char c : text) {
    const bool white = !escaped && kind_of(c) == Kind::White;
    squeezed[kept] = white ? ' ' : c;
    // A blank after a blank is written but not counted, so the next character overwrites it: of
    // "a", two spaces and "b", the b lands in slot 2.
    kept += white && after_white ? 0 : 1;
    after_white = white;
    escaped = !escaped && c == '\\';
  }
  squeezed.resize(kept);
  return squeezed;
}

std::string norm_string(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char escaped = text[++i];
      if (escaped != '"' && escaped != '\\') plain += '\\';
      plain += escaped;
    } else {
      plain += kind_of(text[i]) == Kind::White ? ' ' : text[i];
    }
  }
  return plain;
}

Buffer::Buffer(const std::string& path)
    : text_(without_carriage_returns(read_file(path, InputFile::Kind::regular))),
      next_(token(text_)) {}

bool Buffer::skip_to_start() {
  for (; next_.kind != Kind::Eof; junk()) {
    if (next_.kind != Kind::Start) continue;
    if (const auto type = type_ahead(); type && is_entry_type(*type)) {
      junk();
      start_ = position_;
      return true;
    }
  }
  return false;
}

std::size_t Buffer::start_line() {
  // Counting on from the last call works because start_ never moves back: even after
  // back_out_of_value, the search resumes past the old at sign.
  line_ += std::ranges::count(between(counted_, start_), '\n');
  counted_ = start_;
  return line_;
}

bool Buffer::accept(Kind kind) {
  if (next_.kind != kind) return false;
  junk();
  return true;
}

void Buffer::junk_text() {
  const auto is_mark = [](char c) { return c == '{' || c == '}' || c == '"' || c == '@'; };
  std::size_t at = position_;
  for (; at < text_.size() && !is_mark(text_[at]); ++at) {
    if (text_[at] == '\\') ++at;
  }
  // A backslash at the very end of the file leaves the index one past the size.
  seek(std::min(at, text_.size()));
}

std::string_view Buffer::between(std::size_t begin, std::size_t end) const {
  return std::string_view(text_).substr(begin, end - begin);
}

bool Buffer::at_entry_line() const {
  // The kind is tested first because type_ahead steps over one byte, which at the end of the file
  // would make substr throw.
  return next_.kind == Kind::Start && at_line_start() && type_ahead();
}

void Buffer::back_out_of_value() {
  if (!damaged_) seek(start_);
  damaged_ = true;
}

void Buffer::seek(std::size_t position) {
  position_ = position;
  next_ = token(between(position, text_.size()));
}

bool Buffer::at_line_start() const {
  const std::size_t last = between(0, position_).find_last_not_of(" \t");
  return last == std::string_view::npos || text_[last] == '\n';
}

// The word after the next token, if a brace or a parenthesis follows it.
std::optional<std::string_view> Buffer::type_ahead() const {
  std::string_view rest = between(position_ + 1, text_.size());
  const Lexeme type = take_after_white(rest);
  const Lexeme opening = take_after_white(rest);
  if (type.kind != Kind::Ident || (opening.text != "{" && opening.text != "(")) return std::nullopt;
  return type.text;
}

}  // namespace velkaro::Bibtex_l
