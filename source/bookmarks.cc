#include "source/bookmarks.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src/platform/files.h"
#include "src/platform/pattern.h"
#include "src/support/common.h"
#include "src/support/launchers.h"

namespace velkaro::Bookmarks {
namespace {

constexpr std::string_view link_mark = "HREF=\"";

enum Group { target_group = 1, title_group, folder_group };

const Pattern& link_or_folder_or_end() {
  static const Pattern pattern(R"re(HREF="\([^"]+\)"[^>]*>\([^<]+\)<)re"
                               R"re(\|<H3[^>]*>\([^<]+\)<)re"
                               R"re(\|\(</DL>\))re");
  return pattern;
}

// Reports the links that the pattern passes over. The page is searched without its line ends, so
// the file is read once more when a line number is first needed.
class SkippedLinks {
 public:
  SkippedLinks(std::string path, std::string_view page) : path_(std::move(path)), page_(page) {}

  void report_between(std::size_t begin, std::size_t end) {
    const std::string_view text = page_.substr(0, end);
    for (auto at = text.find(link_mark, begin); at < end; at = text.find(link_mark, at + 1)) {
      Fields::report_dropped(path_, line_of(at));
    }
  }

 private:
  // The offsets must come in increasing order.
  std::size_t line_of(std::size_t offset) {
    if (!file_) file_ = read_file(path_, InputFile::Kind::regular);
    const std::string& file = *file_;
    for (; in_file_ < file.size() && in_page_ <= offset; ++in_file_) {
      if (file[in_file_] == '\n') {
        ++line_;
      } else if (file[in_file_] != '\r' || file[in_file_ + 1] != '\n') {
        ++in_page_;
      }
    }
    return line_;
  }

  std::string path_;
  std::string_view page_;
  std::optional<std::string> file_;
  std::size_t in_file_ = 0;
  std::size_t in_page_ = 0;
  std::size_t line_ = 1;
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> named_references = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
}};

// The character of a reference by number, such as "#233" or "#x2014", in UTF-8. Nothing for a
// number that is no character: zero, half of a UTF-16 pair, or past the last one.
std::optional<std::string> numbered_character(std::string_view digits) {
  const bool is_hex = digits.starts_with('x') || digits.starts_with('X');
  if (is_hex) digits.remove_prefix(1);
  std::uint32_t number = 0;
  const char* const digits_end = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), digits_end, number, is_hex ? 16 : 10);
  const bool is_number = !digits.empty() && error == std::errc() && end == digits_end;
  if (!is_number || number == 0 || (number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF) {
    return std::nullopt;
  }
  std::array<char, 6> bytes{};
  return std::string(bytes.data(), g_unichar_to_utf8(number, bytes.data()));
}

// What the reference between "&" and ";" stands for, if it is one that browsers write.
std::optional<std::string> referenced(std::string_view name) {
  if (name.starts_with('#')) return numbered_character(name.substr(1));
  const auto* const known = std::ranges::find_if(
      named_references, [name](const auto& named) { return named.first == name; });
  if (known == named_references.end()) return std::nullopt;
  return std::string(known->second);
}

RecordPart link_part(std::string_view target, std::string_view title,
                     const std::vector<std::string>& folders) {
  std::string link = decoded(target);
  std::string text = decoded(title);
  FieldList fields{{"url", Vlist{link}}, {"title", Vlist{text}}};
  std::for_each_n(folders.rbegin(), std::min(folders.size(), max_folders),
                  [&](const std::string& name) { fields.push_back({"", Vatom{name}}); });
  return {std::move(link), std::move(text), std::move(fields)};
}

}  // namespace

std::string decoded(std::string_view html) {
  constexpr std::string_view name_characters =
      "#0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string text;
  text.reserve(html.size());
  std::size_t at = 0;
  for (std::size_t amp = html.find('&'); amp != std::string_view::npos; amp = html.find('&', at)) {
    text.append(html.substr(at, amp - at));
    // The name stops at the first character that no reference holds, so that a page full of
    // ampersands is still read in one pass.
    const std::size_t end = std::min(html.find_first_not_of(name_characters, amp + 1), html.size());
    const auto character = end < html.size() && html[end] == ';'
                               ? referenced(html.substr(amp + 1, end - amp - 1))
                               : std::nullopt;
    text.append(character ? *character : "&");
    at = character ? end + 1 : amp + 1;
  }
  text.append(html.substr(at));
  return text;
}

void get_parts(const std::string& path, const Fields::PartSink& sink) {
  const std::string page = Common::string_of_file(path);
  SkippedLinks skipped(path, page);
  std::vector<std::string> folders;
  std::size_t position = 0;
  while (const auto match = link_or_folder_or_end().search(page, position)) {
    skipped.report_between(position, match->begin);
    if (const auto target = match->groups[target_group]) {
      sink(link_part(*target, *match->groups[title_group], folders));
    } else if (const auto folder = match->groups[folder_group]) {
      folders.push_back(decoded(*folder));
    } else if (!folders.empty()) {
      folders.pop_back();
    }
    position = match->end;
  }
  skipped.report_between(position, page.size());
}

KindPtr<Source> Src() {
  return Fields::Make(
      {get_parts},
      {.suffixes = {"html", "htm"},
       .content_of_path_ref = [](auto&, auto&) { return Tokens{Token::Ident{"bookmark"}}; },
       .open_ref = [](auto&, const std::string& target) { Common::mozilla(target); }});
}

}  // namespace velkaro::Bookmarks
