#include "source/bibtex/names.h"

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "src/support/text.h"

namespace velkaro::Bibtex_p {
namespace {

// What a reader sees as one character.
struct Glyph {
  std::string_view text;
  char role;  // the ASCII character that it acts as
};
using Glyphs = std::span<const Glyph>;

constexpr char some_letter = 'X';

bool is_one_of(char c, std::string_view choices) {
  return choices.find(c) != std::string_view::npos;
}

// The position after the brace group that opens at `at`.
std::size_t group_end(std::string_view text, std::size_t at) {
  for (std::size_t depth = 0; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '{') {
      ++depth;
    } else if (text[at] == '}' && --depth == 0) {
      return at + 1;
    }
  }
  return text.size();
}

// The name of the command at the front of a text: its letters, or else one character.
std::string_view command_name(std::string_view text) {
  text.remove_prefix(1);
  const std::size_t letters = std::ranges::find_if_not(text, is_letter) - text.begin();
  return letters > 0 ? text.substr(0, letters) : first_character(text);
}

bool is_accent(std::string_view command) {
  return command.size() == 1 && is_one_of(command[0], "'`^\"~=.bcdHkrtuv");
}

// The length of the letter at the front of a text: any accents, and what they are put on.
std::size_t letter_length(std::string_view text) {
  std::size_t at = 0;
  while (text.substr(at).starts_with('\\')) {
    const std::string_view command = command_name(text.substr(at));
    at += 1 + command.size();
    const std::string_view rest = text.substr(at);
    if (!is_accent(command)) {
      if (rest.starts_with('{')) return group_end(text, at);
      // In S\o ren, the blank only ends the command.
      return rest.size() > 1 && rest[0] == ' ' && is_lower(rest[1]) && !rest.starts_with(" and ")
                 ? at + 1
                 : at;
    }
    if (rest.starts_with(' ')) ++at;
  }
  if (text.substr(at).starts_with('{')) return group_end(text, at);
  return at + first_character(text.substr(at)).size();
}

Glyph first_glyph(std::string_view text) {
  const char first = text.front();
  if (first == '\\' && text.size() > 1) {
    if (is_one_of(text[1], " \t\n")) return {text.substr(0, 2), ' '};
    if (text[1] == ',') return {text.substr(0, 2), '.'};  // a thin space between initials
  }
  const bool is_plain = first != '\\' && first != '{' && static_cast<unsigned char>(first) < 0x80;
  if (is_plain) return {text.substr(0, 1), first};
  return {text.substr(0, letter_length(text)), some_letter};
}

std::vector<Glyph> glyphs_of(std::string_view text) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(text.size());
  for (; !text.empty(); text.remove_prefix(glyphs.back().text.size())) {
    glyphs.push_back(first_glyph(text));
  }
  return glyphs;
}

std::string_view text_of(Glyphs glyphs) {
  if (glyphs.empty()) return {};
  return {glyphs.front().text.begin(), glyphs.back().text.end()};
}

bool is_space(const Glyph& glyph) { return glyph.role == ' '; }
bool is_in_word(const Glyph& glyph) { return is_word_character(glyph.role); }
bool ends_word(const Glyph& glyph) {
  return glyph.role == ' ' || glyph.role == '.' || glyph.role == '-' || glyph.role == '\t';
}

// From the first glyph that passes the test to the last.
Glyphs trimmed_to(Glyphs glyphs, auto test) {
  while (!glyphs.empty() && !test(glyphs.front())) glyphs = glyphs.subspan(1);
  while (!glyphs.empty() && !test(glyphs.back())) glyphs = glyphs.first(glyphs.size() - 1);
  return glyphs;
}

Glyphs trimmed(Glyphs glyphs) { return trimmed_to(glyphs, std::not_fn(is_space)); }

// The trimmed pieces between separators. A separator at either end makes no piece.
std::vector<Glyphs> split(Glyphs glyphs, std::string_view separator) {
  std::vector<Glyphs> pieces;
  for (auto begin = glyphs.begin(); begin != glyphs.end();) {
    const auto next = std::ranges::search(Glyphs(begin, glyphs.end()), separator, {}, &Glyph::role);
    if (next.begin() != glyphs.begin()) pieces.push_back(trimmed({begin, next.begin()}));
    begin = next.end();
  }
  return pieces;
}

// The punctuation around a word is kept.
void append_abbreviated(std::string& out, Glyphs word) {
  const Glyphs letters = trimmed_to(word, is_in_word);
  if (letters.size() < 2) {
    out += text_of(word);
    return;
  }
  std::string_view initial = letters.front().text;
  if (initial.ends_with(' ')) initial.remove_suffix(1);
  out += text_of({word.begin(), letters.begin()});
  out.append(initial).append(".");
  out += text_of({letters.end(), word.end()});
}

void append_initials(std::string& out, Glyphs first_names) {
  for (auto begin = first_names.begin(); begin != first_names.end(); ++begin) {
    const auto end = std::find_if(begin, first_names.end(), ends_word);
    append_abbreviated(out, {begin, end});
    if (end == first_names.end()) return;
    out += end->text;
    begin = end;
  }
}

void append_name(std::string& out, Glyphs name) {
  if (const std::vector<Glyphs> pieces = split(name, ","); pieces.size() >= 2) {
    out.append(text_of(pieces[0])).append(", ");
    return append_initials(out, pieces[1]);
  }
  const auto last_name = std::find_if(name.rbegin(), name.rend(), is_space).base();
  out += text_of({last_name, name.end()});
  if (last_name == name.begin()) return;
  out += ", ";
  append_initials(out, {name.begin(), last_name - 1});
}

}  // namespace

std::string normalise_authors(std::string_view authors) {
  const std::vector<Glyph> glyphs = glyphs_of(authors);
  std::string names;
  std::string_view separator;
  for (const Glyphs name : split(glyphs, " and ")) {
    names += std::exchange(separator, " and ");
    append_name(names, name);
  }
  return names;
}

std::string simpl_firstname(std::string_view first_names) {
  std::string initials;
  append_initials(initials, glyphs_of(first_names));
  return initials;
}

}  // namespace velkaro::Bibtex_p
