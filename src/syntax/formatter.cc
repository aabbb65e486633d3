/*
 * Writes text straight through until a hint is open, then collects it until the next hint, newline
 * or flush settles whether the hint becomes spaces or a line break.
 */
#include "src/syntax/formatter.h"

#include <algorithm>
#include <utility>

namespace velkaro {

void Formatter::text(std::string_view text) {
  if (hint_) {
    after_hint_ += text;
  } else {
    write(text);
  }
}

void Formatter::break_hint(int spaces, int offset) {
  flush();
  hint_ = Hint{static_cast<std::size_t>(std::max(spaces, 0)),
               static_cast<std::size_t>(std::max(offset, 0))};
}

void Formatter::newline() {
  flush();
  out_ << '\n';
  column_ = 0;
}

void Formatter::flush() {
  // The hint is cleared before newline is called below, because newline calls flush again and that
  // inner call must find nothing to do.
  const std::optional<Hint> hint = std::exchange(hint_, std::nullopt);
  if (!hint) return;
  // At column 70 with one space, 7 held bytes reach 78 and fit a margin of 78; 8 bytes do not.
  const bool fits = column_ + hint->spaces + after_hint_.size() <= margin_;
  if (!fits) newline();
  write(std::string(fits ? hint->spaces : hint->offset, ' '));
  write(std::exchange(after_hint_, {}));
}

void Formatter::write(std::string_view text) {
  out_ << text;
  column_ += text.size();
}

}  // namespace velkaro
