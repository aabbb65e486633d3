/*
 * Slides a window over the file; taking and skipping a line share one loop, which refills the
 * window when its unread part runs out.
 */
#include "src/platform/line_reader.h"

#include <span>

namespace velkaro {

// The unread part of the window: at least the bytes wanted, unless the file ends first.
std::string_view LineReader::ahead(std::size_t wanted) {
  if (const std::size_t left = end_ - begin_; left < wanted) {
    std::string::traits_type::move(window_.data(), window_.data() + begin_, left);
    begin_ = 0;
    end_ = left + file_.read(std::span(window_).subspan(left));
  }
  return std::string_view(window_).substr(begin_, end_ - begin_);
}

void LineReader::pass_line(auto on_piece) {
  for (std::string_view rest; !(rest = ahead(1)).empty(); begin_ = end_) {
    const std::size_t newline = rest.find('\n');
    on_piece(rest.substr(0, newline));
    // Without a newline the piece is used up whole, and the line goes on in the next window or
    // ends with the file.
    if (newline != std::string_view::npos) {
      begin_ += newline + 1;
      break;
    }
  }
  ++line_;
}

std::string LineReader::take() {
  std::string text;
  pass_line([&](std::string_view piece) { text += piece; });
  // Cut from the whole line, not from a piece, as a CR and its LF can fall in different windows.
  if (text.ends_with('\r')) text.pop_back();
  return text;
}

void LineReader::skip() {
  pass_line([](std::string_view /*piece*/) {});
}

}  // namespace velkaro
