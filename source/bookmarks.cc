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

enum Group { target_group = 1, title_group, heading_group };

const Pattern& link_or_heading_or_end() {
  static const Pattern pattern(R"re(HREF="\([^"]+\)"[^>]*>\([^<]+\)<)re"
                               R"re(\|<H3[^>]*>\([^<]+\)<)re"
                               R"re(\|\(</DL>\))re");
  return pattern;
}

// The folders around a place of the page. A heading names the list that follows it; a heading
// followed by another item, or by the end of its list, names an empty folder, as some browsers
// write one. A list without a heading, such as the outermost, is in no folder.
class Folders {
 public:
  void heading(std::string name) { heading_ = std::move(name); }
  void item() { heading_.reset(); }

  // Follows the lists that open and the items that start in a stretch of the page before the next
  // link, heading or end of a list. The pattern does not look for these tags: a search from each of
  // them could run to the end of the page, past a link or heading that never ends.
  void pass_over(std::string_view text) {
    for (auto at = text.find("<D"); at != std::string_view::npos; at = text.find("<D", at + 2)) {
      const char tag = at + 2 < text.size() ? text[at + 2] : '\0';
      if (tag == 'L') open_list();
      if (tag == 'T') item();
    }
  }

  void open_list() {
    named_.push_back(heading_.has_value());
    if (heading_) names_.push_back(*std::move(heading_));
    heading_.reset();
  }

  // A list that closes none that is open is passed over, so an unbalanced page loses only folders.
  void close_list() {
    heading_.reset();
    if (named_.empty()) return;
    if (named_.back()) names_.pop_back();
    named_.pop_back();
  }

  // The names of the innermost folders, at most max_folders of them, from the inside out.
  std::vector<std::string> names() const {
    const std::size_t count = std::min(names_.size(), max_folders);
    return {names_.rbegin(), names_.rbegin() + static_cast<std::ptrdiff_t>(count)};
  }

 private:
  std::vector<bool> named_;  // for each open list, whether a heading named it
  std::vector<std::string> names_;
  std::optional<std::string> heading_;  // the last heading, while no list or other item follows it
};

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

// What the numbers 128 to 159 stand for in a page: the characters that Windows-1252 puts there. The
// five places that it leaves empty keep their own numbers.
constexpr std::array<std::uint32_t, 32> windows_1252 = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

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
  if (number >= 0x80 && number < 0x80 + windows_1252.size()) number = windows_1252[number - 0x80];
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

RecordPart link_part(std::string_view target, std::string_view title, const Folders& folders) {
  std::string link = decoded(target);
  std::string text = decoded(title);
  FieldList fields{{"url", Vlist{link}}, {"title", Vlist{text}}};
  for (std::string& name : folders.names()) fields.push_back({"", Vatom{std::move(name)}});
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
  Folders folders;
  std::size_t position = 0;
  while (const auto match = link_or_heading_or_end().search(page, position)) {
    skipped.report_between(position, match->begin);
    folders.pass_over(std::string_view(page).substr(position, match->begin - position));
    if (const auto target = match->groups[target_group]) {
      sink(link_part(*target, *match->groups[title_group], folders));
      folders.item();
    } else if (const auto heading = match->groups[heading_group]) {
      folders.heading(decoded(*heading));
    } else {
      folders.close_list();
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
