#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velkaro {

// Lays text out on a stream, breaking lines at hints so that they stay within a right margin.
class Formatter {
 public:
  explicit Formatter(std::ostream& out, std::size_t margin = 78) : out_(out), margin_(margin) {}
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;
  ~Formatter() { flush(); }

  void text(std::string_view text);

  // Becomes `spaces` spaces if the text up to the next hint still fits on the line, or else a new
  // line indented by `offset`. That text is held back until this can be decided.
  void break_hint(int spaces, int offset);

  void newline();

  // Writes what is held back.
  void flush();

 private:
  struct Hint {
    std::size_t spaces;
    std::size_t offset;
  };

  void write(std::string_view text);

  std::ostream& out_;
  std::size_t margin_;
  std::size_t column_ = 0;
  std::optional<Hint> hint_;
  std::string after_hint_;
};

}  // namespace velkaro
