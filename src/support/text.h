// Small operations on text. Text is bytes: only ASCII letters have a case.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velkaro {

constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_word_character(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lower_case(std::string_view text);

// The character at one end of a text: a whole UTF-8 sequence if there is one, else a single byte.
// Empty for an empty text.
std::string_view first_character(std::string_view text);
std::string_view last_character(std::string_view text);

template <class Strings>
bool ends_with_any(std::string_view text, const Strings& endings) {
  return std::ranges::any_of(endings, [text](std::string_view end) { return text.ends_with(end); });
}

// The strings of a range, with a separator between them.
template <class Strings>
std::string join(const Strings& pieces, std::string_view separator) {
  std::string text;
  std::string_view before;
  for (const auto& piece : pieces) {
    text.append(before).append(piece);
    before = separator;
  }
  return text;
}

}  // namespace velkaro
