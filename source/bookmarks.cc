#include "source/bookmarks.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/platform/files.h"
#include "src/platform/pattern.h"
#include "src/support/launchers.h"

namespace velkaro::Bookmarks {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view link_mark = "HREF=\"";
constexpr std::string_view comment_mark = "<!--";
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";
constexpr std::string_view utf16be_mark = "\xFE\xFF";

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

// Just past the comment that opens at `open`: past the first "-->" or "--!>" after its "<!", whose
// dashes may be the comment's own, as in "<!-->", as browsers read it. A comment that never closes
// runs to the end.
std::size_t past_comment(std::string_view text, std::size_t open) {
  for (auto at = text.find("--", open + 2); at != npos; at = text.find("--", at + 1)) {
    const std::string_view after = text.substr(at + 2);
    if (after.starts_with('>')) return at + 3;
    if (after.starts_with("!>")) return at + 4;
  }
  return text.size();
}

// Just past the '>' that ends the tag opening at `open`, whose quoted values are read whole, as in
// <A HREF="a>b">. A tag that never ends runs to the end.
std::size_t past_tag(std::string_view text, std::size_t open) {
  constexpr std::string_view blanks = " \t\n\r\f";
  for (std::size_t at = open + 1; at < text.size(); ++at) {
    if (text[at] == '>') return at + 1;
    if (text[at] != '=') continue;
    at = text.find_first_not_of(blanks, at + 1);
    if (at == npos) break;
    if (text[at] == '"' || text[at] == '\'') {
      at = text.find(text[at], at + 1);
      if (at == npos) break;
    } else {
      --at;  // an unquoted value, which may be empty
    }
  }
  return text.size();
}

// Where the next comment opens, from `from` on. A "<!--" in a tag is part of it, as in
// <A HREF="a<!--b">, and opens none.
std::size_t next_comment(std::string_view text, std::size_t from) {
  for (auto at = text.find('<', from); at != npos; at = text.find('<', at)) {
    const std::string_view rest = text.substr(at + 1);
    if (rest.starts_with(comment_mark.substr(1))) return at;
    const std::size_t name = rest.starts_with('/') ? 1 : 0;
    const bool opens_tag = name < rest.size() && g_ascii_isalpha(rest[name]);
    at = opens_tag ? past_tag(text, at) : at + 1;
  }
  return npos;
}

// Drops each "\n" and "\r\n" in place, so that a title or tag broken over two lines reads as one.
void join_lines(std::string& text) {
  std::size_t kept = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\n' && (text[at] != '\r' || text[at + 1] != '\n')) text[kept++] = text[at];
  }
  text.resize(kept);
}

// Cuts the comments out in place, since they hold nothing.
void cut_comments(std::string& text) {
  std::size_t kept = 0;
  std::size_t at = 0;
  const auto keep_up_to = [&](std::size_t end) {
    std::char_traits<char>::move(text.data() + kept, text.data() + at, end - at);
    kept += end - at;
  };
  for (auto open = next_comment(text, 0); open != npos; open = next_comment(text, at)) {
    keep_up_to(open);
    at = past_comment(text, open);
  }
  keep_up_to(text.size());
  text.resize(kept);
}

// A page as the links are searched for in it: in UTF-8, without its line ends and its comments.
std::string page_of(const std::string& path) {
  std::string text = in_utf8(read_file(path, InputFile::Kind::regular));
  join_lines(text);
  cut_comments(text);
  return text;
}

// The line of the file that each character of its page comes from. The file is read once more when
// a line is first asked for, and the offsets must come in increasing order.
class Lines {
 public:
  explicit Lines(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  std::size_t line_of(std::size_t offset) {
    if (!file_) {
      file_ = in_utf8(read_file(path_, InputFile::Kind::regular));
      joined_ = *file_;
      join_lines(joined_);
      next_comment_ = next_comment(joined_, 0);
    }
    // The offset in the page with its comments, which cut_comments finds in the same order.
    while (next_comment_ != npos && next_comment_ - in_joined_ <= offset - in_page_) {
      in_page_ += next_comment_ - in_joined_;
      in_joined_ = past_comment(joined_, next_comment_);
      next_comment_ = next_comment(joined_, in_joined_);
    }
    const std::size_t joined = in_joined_ + (offset - in_page_);
    in_joined_ = joined;
    in_page_ = offset;
    // And the line of the file, as in_utf8 gives it.
    const std::string& file = *file_;
    for (; in_file_ < file.size() && counted_ <= joined; ++in_file_) {
      if (file[in_file_] == '\n') {
        ++line_;
      } else if (file[in_file_] != '\r' || file[in_file_ + 1] != '\n') {
        ++counted_;
      }
    }
    return line_;
  }

 private:
  std::string path_;
  std::optional<std::string> file_;
  std::string joined_;
  std::size_t next_comment_ = npos;  // in joined_, from in_joined_ on
  std::size_t in_joined_ = 0;
  std::size_t in_page_ = 0;
  std::size_t in_file_ = 0;
  std::size_t counted_ = 0;  // the characters of the file up to in_file_ that joined_ keeps
  std::size_t line_ = 1;
};

// Reports the links that the pattern passes over.
class SkippedLinks {
 public:
  SkippedLinks(std::string path, std::string_view page) : lines_(std::move(path)), page_(page) {}

  void report_between(std::size_t begin, std::size_t end) {
    const std::string_view text = page_.substr(0, end);
    for (auto at = text.find(link_mark, begin); at < end; at = text.find(link_mark, at + 1)) {
      Fields::report_dropped(lines_.path(), lines_.line_of(at));
    }
  }

 private:
  Lines lines_;
  std::string_view page_;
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

// The charset that GLib knows by the name, for a label that a page may declare. Labels are read as
// browsers read them: ISO-8859-1 and ASCII stand for windows-1252, which only adds to them; a page
// that declares UTF-16 in plain ASCII is not in it, and is taken as UTF-8.
std::string charset_of_label(std::string label) {
  std::ranges::transform(label, label.begin(), g_ascii_tolower);
  constexpr std::array<std::string_view, 17> windows_1252_labels = {
      "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
      "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
      "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
      "windows-1252",   "x-cp1252",
  };
  constexpr std::array<std::string_view, 9> utf_8_labels = {
      "utf-8",           "utf8",   "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
      "x-unicode20utf8", "utf-16", "utf-16le",          "utf-16be",
  };
  if (std::ranges::find(windows_1252_labels, label) != windows_1252_labels.end()) {
    return "WINDOWS-1252";
  }
  if (std::ranges::find(utf_8_labels, label) != utf_8_labels.end()) return "UTF-8";
  if (label == "x-mac-roman" || label == "x-mac-system") return "MACINTOSH";
  return label;
}

bool starts_with_word(std::string_view text, std::string_view lower_case_word) {
  return text.size() >= lower_case_word.size() &&
         g_ascii_strncasecmp(text.data(), lower_case_word.data(), lower_case_word.size()) == 0;
}

// The charset that a tag declares, as "charset=windows-1252" in the content of
// <META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=windows-1252"> or as
// <META charset="utf-8">.
std::optional<std::string> declared_in(std::string_view tag) {
  constexpr std::string_view blanks = " \t\n\r\f";
  constexpr std::string_view name = "charset";
  for (std::size_t at = 0; at < tag.size(); ++at) {
    if (!starts_with_word(tag.substr(at), name)) continue;
    std::size_t value = std::min(tag.find_first_not_of(blanks, at + name.size()), tag.size());
    if (value == tag.size() || tag[value] != '=') continue;
    value = std::min(tag.find_first_not_of(blanks, value + 1), tag.size());
    if (value < tag.size() && (tag[value] == '"' || tag[value] == '\'')) ++value;
    const std::size_t end = std::min(tag.find_first_of("\"'; \t\n\r\f/>", value), tag.size());
    if (end > value) return charset_of_label(std::string(tag.substr(value, end - value)));
  }
  return std::nullopt;
}

// The charset that the first META tag outside comments declares, if one does.
std::optional<std::string> declared_charset(std::string_view page) {
  for (auto at = page.find('<'); at != npos; at = page.find('<', at)) {
    if (page.substr(at).starts_with(comment_mark)) {
      at = past_comment(page, at);
      continue;
    }
    const std::string_view rest = page.substr(at + 1);
    if (!starts_with_word(rest, "meta") || rest.size() == 4 ||
        std::string_view(" \t\n\r\f/>").find(rest[4]) == npos) {
      ++at;
      continue;
    }
    // A tag that never ends runs to the end of the page, and so each character is in one tag.
    const std::size_t end = std::min(page.find('>', at), page.size());
    if (auto charset = declared_in(page.substr(at, end - at))) return charset;
    at = end;
  }
  return std::nullopt;
}

// Whether a page is valid UTF-8, where a zero byte is a character like any other.
bool is_utf8(std::string_view page) {
  const gchar* end = nullptr;
  while (!g_utf8_validate(page.data(), static_cast<gssize>(page.size()), &end)) {
    if (*end != '\0') return false;
    page.remove_prefix(static_cast<std::size_t>(end - page.data()) + 1);
  }
  return true;
}

// The page read in a charset, in UTF-8, or nothing if GLib cannot convert from it. A byte that does
// not stand for a character there becomes U+FFFD, and the bytes after it are read as usual; so
// does a character cut off by the end of the page.
std::optional<std::string> converted(std::string_view page, const std::string& charset) {
  // GLib answers (GIConv) -1 for a charset that it cannot convert from.
  struct Converter {
    GIConv handle;
    bool opened() const { return reinterpret_cast<std::intptr_t>(handle) != -1; }
    ~Converter() {
      if (opened()) g_iconv_close(handle);
    }
  } converter{g_iconv_open("UTF-8", charset.c_str())};
  if (!converter.opened()) return std::nullopt;
  constexpr std::string_view replacement = "\uFFFD";
  std::string text;
  text.reserve(page.size());
  std::array<gchar, 4096> buffer{};
  gchar* in = const_cast<gchar*>(page.data());
  for (gsize in_left = page.size(); in_left > 0;) {
    gchar* out = buffer.data();
    gsize out_left = buffer.size();
    const bool stopped =
        g_iconv(converter.handle, &in, &in_left, &out, &out_left) == static_cast<gsize>(-1);
    const int error = errno;
    text.append(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
    if (!stopped || error == E2BIG) continue;
    text.append(replacement);
    if (error == EINVAL) break;
    ++in;
    --in_left;
  }
  return text;
}

// Whether the characters that tags and their declarations are written in stand for themselves in
// a charset: those of ASCII but for the few that national variants of it, and Shift_JIS, give to
// other characters, such as the backslash and the tilde.
bool keeps_ascii(const std::string& charset) {
  constexpr std::string_view markup =
      "\t\n\r !\"%&'()*+,-./0123456789:;<=>?"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  return converted(markup, charset) == markup;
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

std::string in_utf8(std::string page) {
  // A byte order mark names the charset before anything that the page declares, as browsers read
  // it. That of UTF-8 stays, as a character like any other.
  for (const auto& [mark, charset] :
       {std::pair{utf16le_mark, "UTF-16LE"}, {utf16be_mark, "UTF-16BE"}}) {
    if (!page.starts_with(mark)) continue;
    auto text = converted(std::string_view(page).substr(mark.size()), charset);
    return text ? *std::move(text) : page;
  }
  std::optional<std::string> declared =
      page.starts_with(utf8_mark) ? "UTF-8" : declared_charset(page);
  if (declared && declared != "UTF-8" && !keeps_ascii(*declared)) declared.reset();
  if (declared == "UTF-8" || (!declared && is_utf8(page))) return page;
  auto text = converted(page, declared.value_or("WINDOWS-1252"));
  return text ? *std::move(text) : page;
}

void get_parts(const std::string& path, const Fields::PartSink& sink) {
  const std::string page = page_of(path);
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
