#include "source/mail/lexer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "src/support/text.h"

namespace velkaro::Nsmail_l {
namespace {

constexpr std::string_view start_mark = "From - ";
constexpr std::string_view blanks = " \t";

constexpr std::array<std::pair<std::string_view, Kind>, 7> keywords = {{
    {"message-id:", Kind::IDColon},
    {"date:", Kind::DateColon},
    {"from:", Kind::FromColon},
    {"to:", Kind::ToColon},
    {"cc:", Kind::CcColon},
    {"subject:", Kind::SubjectColon},
    {"content-length:", Kind::LengthColon},
}};

std::string_view after_blanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(blanks), text.size()));
}

}  // namespace

bool Buffer::skip_to_start() {
  while (!lines_.starts_with(start_mark)) {
    if (lines_.at_end()) return false;
    lines_.skip();
  }
  start_line_ = lines_.line();
  lines_.skip();
  return true;
}

Lexeme Buffer::token() {
  if (lines_.at_end()) return {Kind::Eof};
  if (lines_.starts_with(start_mark)) return {Kind::Start};
  const std::string line = lines_.take();
  if (line.empty()) return {Kind::EOL};

  for (const auto& [keyword, kind] : keywords) {
    const std::string_view name = std::string_view(line).substr(0, keyword.size());
    if (!std::ranges::equal(name, keyword, {}, to_lower)) continue;
    std::string text(after_blanks(std::string_view(line).substr(keyword.size())));
    unfold(text);
    return {kind, std::move(text)};
  }
  return {Kind::Others};
}

void Buffer::unfold(std::string& text) {
  while (lines_.starts_with(" ") || lines_.starts_with("\t")) {
    const std::string line = lines_.take();
    const std::string_view more = after_blanks(line);
    if (more.empty()) continue;
    text.erase(text.find_last_not_of(blanks) + 1);
    text.append(text.empty() ? "" : " ").append(more);
  }
}

}  // namespace velkaro::Nsmail_l
