#include "source/bookmarks.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/platform/conversion.h"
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
constexpr std::string_view replacement = "\uFFFD";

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

bool starts_with_word(std::string_view text, std::string_view lower_case_word) {
  return text.size() >= lower_case_word.size() &&
         g_ascii_strncasecmp(text.data(), lower_case_word.data(), lower_case_word.size()) == 0;
}

// Whether the text after a "<" opens a tag, or closes one.
bool opens_tag(std::string_view rest) {
  const std::size_t name = rest.starts_with('/') ? 1 : 0;
  return name < rest.size() && g_ascii_isalpha(rest[name]);
}

// Whether the text after a "<" opens a tag of this name, in any case.
bool is_tag_named(std::string_view rest, std::string_view lower_case_name) {
  return starts_with_word(rest, lower_case_name) && rest.size() > lower_case_name.size() &&
         std::string_view(" \t\n\r\f/>").find(rest[lower_case_name.size()]) != npos;
}

// Just past the tag that opens at `open`, and past the title that a TITLE tag opens: browsers read
// a title as text up to its end tag, or up to the end of the page, with no comment in it.
std::size_t past_tag_and_title(std::string_view text, std::size_t open) {
  const std::size_t end = past_tag(text, open);
  if (!is_tag_named(text.substr(open + 1), "title")) return end;
  for (auto at = text.find("</", end); at != npos; at = text.find("</", at + 2)) {
    if (is_tag_named(text.substr(at + 2), "title")) return at;
  }
  return text.size();
}

// Where the next comment opens, from `from` on. A "<!--" in a tag is part of it, as in
// <A HREF="a<!--b">, and opens none; nor does one in a title.
std::size_t next_comment(std::string_view text, std::size_t from) {
  for (auto at = text.find('<', from); at != npos; at = text.find('<', at)) {
    const std::string_view rest = text.substr(at + 1);
    if (rest.starts_with(comment_mark.substr(1))) return at;
    at = opens_tag(rest) ? past_tag_and_title(text, at) : at + 1;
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

constexpr auto named_references = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
});

// What the numbers 128 to 159 stand for in a page: the characters that Windows-1252 puts there. The
// five places that it leaves empty keep their own numbers.
constexpr auto windows_1252 = std::to_array<std::uint32_t>({
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
});

std::string utf8_of(gunichar character) {
  std::array<gchar, 6> bytes{};
  return {bytes.data(), static_cast<std::size_t>(g_unichar_to_utf8(character, bytes.data()))};
}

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
  return utf8_of(number);
}

// What the reference between "&" and ";" stands for, if it is one that browsers write.
std::optional<std::string> referenced(std::string_view name) {
  if (name.starts_with('#')) return numbered_character(name.substr(1));
  const auto* const known = std::ranges::find_if(
      named_references, [name](const auto& named) { return named.first == name; });
  if (known == named_references.end()) return std::nullopt;
  return std::string(known->second);
}

// How the bytes of a page in an encoding are read.
enum class Reading {
  as_they_are,  // UTF-8
  single_byte,  // each byte is a character: through a table that the system's converter fills in
  multi_byte,   // by the system's converter, which is mended where it stops
  replaced,     // the whole page is one U+FFFD
};

// Bytes that stand for a character where the system's converter reads them otherwise, or not at
// all. In a multi-byte encoding, only where the converter stops at them.
struct Mended {
  std::string_view bytes;
  gunichar character;
};

struct ByteRange {
  unsigned char first;
  unsigned char last;
};

// An encoding that a page may declare, by any of its labels, and how browsers read it.
struct Encoding {
  std::string_view labels;   // lower case, between spaces
  std::string_view charset;  // the name of the system's converter that reads it
  Reading reading;
  std::span<const Mended> mended = {};
  // In a multi-byte encoding, the bytes that begin a character of two bytes or more.
  std::span<const ByteRange> leads = {};
};

// The system's converters give other characters than browsers for these few bytes.
constexpr auto koi8_u_mended = std::to_array<Mended>({{"\xAE", 0x045E}, {"\xBE", 0x040E}});
constexpr auto mac_roman_mended = std::to_array<Mended>({{"\xC6", 0x2206}, {"\xF0", 0xF8FF}});
constexpr auto windows_1255_mended = std::to_array<Mended>({{"\xCA", 0x05BA}});
constexpr auto mac_cyrillic_mended = std::to_array<Mended>({{"\xFF", 0x20AC}});
constexpr auto gb18030_mended = std::to_array<Mended>({{"\x80", 0x20AC}});
constexpr auto shift_jis_mended = std::to_array<Mended>({{"\x80", 0x0080}});
// Those that Big5 has, and its extension for Hong Kong leaves out.
constexpr auto big5_mended = std::to_array<Mended>({
    {"\xA1\x5A", 0x2574},
    {"\xA1\xC3", 0xFFE3},
    {"\xA1\xC5", 0x02CD},
    {"\xA1\xFE", 0xFF0F},
    {"\xA2\x40", 0xFF3C},
    {"\xA2\xCC", 0x5341},
    {"\xA2\xCE", 0x5345},
});

constexpr auto double_byte_leads = std::to_array<ByteRange>({{0x81, 0xFE}});
constexpr auto shift_jis_leads = std::to_array<ByteRange>({{0x81, 0x9F}, {0xE0, 0xFC}});
constexpr auto euc_jp_leads = std::to_array<ByteRange>({{0x8E, 0x8F}, {0xA1, 0xFE}});

// Every label that browsers know, and the encoding that it stands for. Single-byte encodings are
// read a byte at a time even where the converter would join a letter and the accent after it into
// one character, as it does for windows-1255 and windows-1258. Shift_JIS is read by Windows' code
// page, which keeps the backslash and the tilde of ASCII, as browsers do. The charsets of GBK and
// EUC-KR are read with the extensions that Windows brought, GB18030 and code page 949, and Big5
// with that of Hong Kong.
constexpr auto encodings = std::to_array<Encoding>({
    {"unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8", "UTF-8",
     Reading::as_they_are},
    {"866 cp866 csibm866 ibm866", "IBM866", Reading::single_byte},
    {"csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2",
     "ISO-8859-2", Reading::single_byte},
    {"csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3",
     "ISO-8859-3", Reading::single_byte},
    {"csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4",
     "ISO-8859-4", Reading::single_byte},
    {"csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988",
     "ISO-8859-5", Reading::single_byte},
    {"arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987",
     "ISO-8859-6", Reading::single_byte},
    {"csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek",
     "ISO-8859-7", Reading::single_byte},
    {"csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual",
     "ISO-8859-8", Reading::single_byte},
    {"csiso88598i iso-8859-8-i logical", "ISO-8859-8", Reading::single_byte},
    {"csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6", "ISO-8859-10",
     Reading::single_byte},
    {"iso-8859-13 iso8859-13 iso885913", "ISO-8859-13", Reading::single_byte},
    {"iso-8859-14 iso8859-14 iso885914", "ISO-8859-14", Reading::single_byte},
    {"csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9", "ISO-8859-15",
     Reading::single_byte},
    {"iso-8859-16", "ISO-8859-16", Reading::single_byte},
    {"cskoi8r koi koi8 koi8-r koi8_r", "KOI8-R", Reading::single_byte},
    {"koi8-ru koi8-u", "KOI8-U", Reading::single_byte, koi8_u_mended},
    // And x-mac-system, by which some pages name it.
    {"csmacintosh mac macintosh x-mac-roman x-mac-system", "MACINTOSH", Reading::single_byte,
     mac_roman_mended},
    {"dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874", "CP874", Reading::single_byte},
    {"cp1250 windows-1250 x-cp1250", "WINDOWS-1250", Reading::single_byte},
    {"cp1251 windows-1251 x-cp1251", "WINDOWS-1251", Reading::single_byte},
    // ISO-8859-1 and ASCII too, which windows-1252 only adds to.
    {"ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252",
     "WINDOWS-1252", Reading::single_byte},
    {"cp1253 windows-1253 x-cp1253", "WINDOWS-1253", Reading::single_byte},
    // And ISO-8859-9, which it only adds to.
    {"cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254",
     "WINDOWS-1254", Reading::single_byte},
    {"cp1255 windows-1255 x-cp1255", "WINDOWS-1255", Reading::single_byte, windows_1255_mended},
    {"cp1256 windows-1256 x-cp1256", "WINDOWS-1256", Reading::single_byte},
    {"cp1257 windows-1257 x-cp1257", "WINDOWS-1257", Reading::single_byte},
    {"cp1258 windows-1258 x-cp1258", "WINDOWS-1258", Reading::single_byte},
    {"x-mac-cyrillic x-mac-ukrainian", "MAC-CYRILLIC", Reading::single_byte, mac_cyrillic_mended},
    {"chinese csgb2312 csiso58gb231280 gb18030 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk",
     "GB18030", Reading::multi_byte, gb18030_mended, double_byte_leads},
    {"big5 big5-hkscs cn-big5 csbig5 x-x-big5", "BIG5-HKSCS", Reading::multi_byte, big5_mended,
     double_byte_leads},
    {"cseucpkdfmtjapanese euc-jp x-euc-jp", "EUC-JP", Reading::multi_byte, {}, euc_jp_leads},
    {"csiso2022jp iso-2022-jp", "ISO-2022-JP", Reading::multi_byte},
    {"csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis", "CP932",
     Reading::multi_byte, shift_jis_mended, shift_jis_leads},
    {"cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949",
     "CP949",
     Reading::multi_byte,
     {},
     double_byte_leads},
    // Browsers refuse these, in whose pages bytes that read as harmless text in ASCII can turn
    // into markup.
    {"csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement", "",
     Reading::replaced},
    // A page that declares UTF-16 in bytes that read as ASCII is not in it: browsers read it as
    // UTF-8.
    {"csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff unicodefffe utf-16 utf-16be utf-16le",
     "UTF-8", Reading::as_they_are},
    // The bytes of a font of one's own, which browsers read as windows-1252 when a page declares
    // it.
    {"x-user-defined", "WINDOWS-1252", Reading::single_byte},
});

// The first encoding that the system's converter of this name reads.
constexpr const Encoding& read_by(std::string_view charset) {
  return *std::ranges::find(encodings, charset, &Encoding::charset);
}

constexpr const Encoding& utf_8_encoding = read_by("UTF-8");
constexpr const Encoding& windows_1252_encoding = read_by("WINDOWS-1252");

// The encoding that a label stands for, in any case, if browsers know it.
const Encoding* encoding_of_label(std::string_view label) {
  const auto is_label = [label](const auto& word) {
    const std::string_view known(word.begin(), word.end());
    return known.size() == label.size() &&
           g_ascii_strncasecmp(known.data(), label.data(), label.size()) == 0;
  };
  const auto* const found = std::ranges::find_if(encodings, [&](const Encoding& encoding) {
    return std::ranges::any_of(std::views::split(encoding.labels, ' '), is_label);
  });
  return found == encodings.end() ? nullptr : found;
}

// The encoding that a tag declares, as "charset=windows-1252" in the content of
// <META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=windows-1252"> or as
// <META charset="utf-8">, if browsers know its label.
const Encoding* declared_in(std::string_view tag) {
  constexpr std::string_view blanks = " \t\n\r\f";
  constexpr std::string_view name = "charset";
  for (std::size_t at = 0; at < tag.size(); ++at) {
    if (!starts_with_word(tag.substr(at), name)) continue;
    std::size_t value = std::min(tag.find_first_not_of(blanks, at + name.size()), tag.size());
    if (value == tag.size() || tag[value] != '=') continue;
    value = std::min(tag.find_first_not_of(blanks, value + 1), tag.size());
    if (value < tag.size() && (tag[value] == '"' || tag[value] == '\'')) ++value;
    const std::size_t end = std::min(tag.find_first_of("\"'; \t\n\r\f/>", value), tag.size());
    if (const Encoding* encoding = encoding_of_label(tag.substr(value, end - value))) {
      return encoding;
    }
  }
  return nullptr;
}

// The encoding that the first META tag outside comments declares, if one does, passing over those
// whose label browsers do not know. The page is read as ASCII, which every encoding that a META
// tag can declare agrees with for the characters of tags.
const Encoding* declared_encoding(std::string_view page) {
  for (auto at = page.find('<'); at != npos; at = page.find('<', at)) {
    const std::string_view rest = page.substr(at + 1);
    if (rest.starts_with(comment_mark.substr(1))) {
      at = past_comment(page, at);
      continue;
    }
    if (!opens_tag(rest)) {
      ++at;
      continue;
    }
    if (is_tag_named(rest, "meta")) {
      const std::size_t end = past_tag(page, at);
      if (const Encoding* encoding = declared_in(page.substr(at, end - at))) return encoding;
    }
    at = past_tag_and_title(page, at);
  }
  return nullptr;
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

constexpr std::size_t ascii_size = 0x80;

// What each byte from 0x80 on stands for in a single-byte encoding, in UTF-8.
using AboveAscii = std::array<std::string, 0x100 - ascii_size>;

// The bytes above ASCII in a single-byte encoding, or nothing if the system cannot convert from its
// charset. A byte from 0x80 to 0x9F that the charset leaves empty stands for the control of that
// number, as browsers read windows-1252 and the code pages like it; any other byte that stands for
// no character becomes U+FFFD.
std::optional<AboveAscii> above_ascii_in(const Encoding& encoding) {
  auto conversion = Conversion::between(std::string(encoding.charset), "UTF-8");
  if (!conversion) return std::nullopt;
  constexpr std::size_t controls_end = 0xA0;
  const auto leave_empty = [](std::string_view, bool, const std::string&) {
    return std::size_t{1};
  };
  AboveAscii characters;
  for (std::size_t byte = ascii_size; byte <= 0xFF; ++byte) {
    const char input = static_cast<char>(byte);
    std::string& character = characters[byte - ascii_size];
    character = (*conversion)({&input, 1}, leave_empty);
    if (character.empty()) {
      character = byte < controls_end ? utf8_of(static_cast<gunichar>(byte)) : replacement;
    }
  }
  for (const auto [bytes, character] : encoding.mended) {
    characters[static_cast<unsigned char>(bytes[0]) - ascii_size] = utf8_of(character);
  }
  return characters;
}

// A page in a single-byte encoding, in UTF-8, or nothing if the system cannot convert from its
// charset.
std::optional<std::string> read_single_byte(std::string_view page, const Encoding& encoding) {
  const std::optional<AboveAscii> above_ascii = above_ascii_in(encoding);
  if (!above_ascii) return std::nullopt;
  std::string text;
  text.reserve(page.size());
  const auto is_above = [](char byte) { return static_cast<unsigned char>(byte) >= ascii_size; };
  for (auto at = page.begin();;) {
    const auto above = std::find_if(at, page.end(), is_above);
    text.append(at, above);
    if (above == page.end()) return text;
    text.append((*above_ascii)[static_cast<unsigned char>(*above) - ascii_size]);
    at = above + 1;
  }
}

// A page in UTF-8, converted from a charset with `mend` where the system's converter stops, or
// nothing if it cannot convert from the charset.
std::optional<std::string> converted(std::string_view page, std::string_view charset,
                                     const Conversion::Mend& mend) {
  auto conversion = Conversion::between(std::string(charset), "UTF-8");
  if (!conversion) return std::nullopt;
  return (*conversion)(page, mend);
}

// Whether the bytes where the converter stops are a character of two bytes that the encoding
// lacks, as browsers read them: a byte that may begin one takes the next along, unless that is a
// character of ASCII, which is read again.
bool begins_pair(std::string_view rest, std::span<const ByteRange> leads) {
  if (rest.size() < 2 || static_cast<unsigned char>(rest[1]) < 0x80) return false;
  const auto lead = static_cast<unsigned char>(rest[0]);
  return std::ranges::any_of(
      leads, [lead](const ByteRange& range) { return lead >= range.first && lead <= range.last; });
}

// A page in a multi-byte encoding, in UTF-8, or nothing if the system cannot convert from its
// charset. Where the converter stops, mended bytes stand for their character; otherwise a
// character that the encoding lacks becomes U+FFFD, and so does one that the end of the page cuts
// off.
std::optional<std::string> read_multi_byte(std::string_view page, const Encoding& encoding) {
  const auto mend = [&encoding](std::string_view rest, bool cut_short, std::string& text) {
    const auto known = std::ranges::find_if(
        encoding.mended, [rest](const Mended& mended) { return rest.starts_with(mended.bytes); });
    if (!cut_short && known != encoding.mended.end()) {
      text.append(utf8_of(known->character));
      return known->bytes.size();
    }
    text.append(replacement);
    if (cut_short) return rest.size();
    return begins_pair(rest, encoding.leads) ? std::size_t{2} : std::size_t{1};
  };
  return converted(page, encoding.charset, mend);
}

// A page in UTF-16, in UTF-8, or nothing if the system cannot convert from the charset. Half of a
// pair of units without its other half becomes U+FFFD, and the page is read on from the next unit;
// so does a unit that the end of the page cuts off.
std::optional<std::string> read_utf16(std::string_view page, std::string_view charset) {
  return converted(page, charset, [](std::string_view rest, bool cut_short, std::string& text) {
    constexpr std::size_t unit = 2;
    text.append(replacement);
    return cut_short ? rest.size() : unit;
  });
}

// A page in UTF-8, read in an encoding; as it is if the system cannot convert from the charset.
std::string read_in(std::string page, const Encoding& encoding) {
  std::optional<std::string> text;
  switch (encoding.reading) {
    case Reading::as_they_are:
      return page;
    case Reading::single_byte:
      text = read_single_byte(page, encoding);
      break;
    case Reading::multi_byte:
      text = read_multi_byte(page, encoding);
      break;
    case Reading::replaced:
      return page.empty() ? "" : std::string(replacement);
  }
  return text ? *std::move(text) : page;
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
  // A byte order mark names the encoding before anything that the page declares, as browsers read
  // it. That of UTF-8 stays, as a character like any other.
  for (const auto& [mark, charset] :
       {std::pair{utf16le_mark, "UTF-16LE"}, {utf16be_mark, "UTF-16BE"}}) {
    if (!page.starts_with(mark)) continue;
    auto text = read_utf16(std::string_view(page).substr(mark.size()), charset);
    return text ? *std::move(text) : page;
  }
  const Encoding* encoding =
      page.starts_with(utf8_mark) ? &utf_8_encoding : declared_encoding(page);
  if (encoding == nullptr) encoding = is_utf8(page) ? &utf_8_encoding : &windows_1252_encoding;
  return read_in(std::move(page), *encoding);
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
