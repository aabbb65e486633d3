#include "interface/sentences.h"

#include <array>

#include "src/platform/pattern.h"
#include "src/support/text.h"

namespace velkaro::Gneb {
namespace {

using Sentence::WordPattern;
using Words = Logic::Flagged<WordPattern>;

// Features of a single letter stay hidden. They only keep the lattice from getting too flat.
constexpr bool shown = true;
constexpr bool hidden = false;

WordPattern whole(std::string_view w) { return {true, std::string(w), true}; }
WordPattern begins(std::string_view w) { return {true, std::string(w), false}; }
WordPattern ends(std::string_view w) { return {false, std::string(w), true}; }
WordPattern contains(std::string_view w) { return {false, std::string(w), false}; }

constexpr std::array<bool, 256> byte_set(std::string_view bytes) {
  std::array<bool, 256> set{};
  for (const unsigned char byte : bytes) set[byte] = true;
  return set;
}

bool list_separator(char c) {
  static constexpr auto separators = byte_set(" \t\n,;");
  return separators[static_cast<unsigned char>(c)];
}

bool text_separator(char c) {
  static constexpr auto separators = byte_set(" \t\n,.;?!:'()@{}[]");
  return separators[static_cast<unsigned char>(c)];
}

bool no_separator(char /*c*/) { return false; }

std::string unchanged(std::string_view s) { return std::string(s); }

// Title case: a capital at the start of each word, and nowhere else.
template <bool (*separator)(char)>
std::string norm_string(std::string_view s) {
  std::string result(s);
  bool word_starts = true;
  for (char& c : result) {
    c = word_starts ? to_upper(c) : to_lower(c);
    word_starts = separator(c);
  }
  return result;
}

// The part of s before each match, up to a length that no path reaches. Every prefix of a value
// is placed among the others, at a cost that grows with their number: without a bound, a picture
// written out in a URL would cost the square of its slashes.
void add_prefixes(const Pattern& delimiter, std::string_view s, Words& words) {
  constexpr std::size_t longest_prefix = 4096;
  for (auto match = delimiter.search(s); match && match->begin <= longest_prefix;
       match = delimiter.search(s, match->end)) {
    words.emplace_back(shown, begins(s.substr(0, match->begin)));
  }
}

Words author_words(const std::string& s) {
  static const Pattern between_names(" +[Aa]nd +");
  Words words;
  for (const std::string_view name : between_names.split(s)) {
    words.emplace_back(shown, whole(name));
    words.emplace_back(hidden, begins(first_character(name)));
  }
  return Logic::as_set(std::move(words));
}

Words keywords_words(const std::string& s) {
  static const Pattern between_keywords(" *[,;] *");
  Words words;
  for (const std::string_view keyword : between_keywords.split(s)) {
    if (keyword.empty()) continue;
    words.emplace_back(shown, whole(keyword));
    words.emplace_back(shown, ends(keyword));
    words.emplace_back(hidden, ends(last_character(keyword)));
    words.emplace_back(shown, begins(keyword));
    words.emplace_back(hidden, begins(first_character(keyword)));
  }
  return Logic::as_set(std::move(words));
}

Words event_words(const std::string& s) {
  static const Pattern dash(" - ");
  Words words;
  add_prefixes(dash, s, words);
  return words;
}

Words url_words(const std::string& s) {
  static const Pattern slashes("/+");
  Words words;
  if (const std::size_t dot = s.rfind('.'); dot != std::string::npos) {
    words.emplace_back(shown, contains(s.substr(dot)));
  }
  add_prefixes(slashes, s, words);
  return words;
}

bool stopword(std::string_view w) {
  return w.size() <= 3 || w == "from" || w == "with" || w == "avec" || w == "pour";
}

Words text_words(const std::string& s) {
  static const Syntax::split_config config = {lower_case, text_separator, stopword};
  Words words;
  for (const std::string& word : Syntax::split(config, s)) {
    words.emplace_back(shown, begins(word));
    words.emplace_back(hidden, begins(first_character(word)));
  }
  return Logic::as_set(std::move(words));
}

}  // namespace

const Sentence::Param author = {
    .normalize_is = norm_string<list_separator>,
    .normalize = lower_case,
    .separator = list_separator,
    .words = author_words,
    .key_separators = 3,  // past the comma, to tell Smith, J. from all the other Smiths
};

const Sentence::Param keywords = {
    .normalize_is = lower_case,
    .normalize = lower_case,
    .separator = list_separator,
    .words = keywords_words,
    .key_separators = 2,
    .key_word_ends = true,
};

const Sentence::Param event = {
    .normalize_is = lower_case,
    .normalize = lower_case,
    .separator = no_separator,
    .words = event_words,
};

const Sentence::Param url = {
    .normalize_is = unchanged,
    .normalize = lower_case,
    .separator = no_separator,
    .words = url_words,
    .key_extensions = true,
};

const Sentence::Param text = {
    .normalize_is = norm_string<text_separator>,
    .normalize = lower_case,
    .separator = text_separator,
    .words = text_words,
};

}  // namespace velkaro::Gneb
