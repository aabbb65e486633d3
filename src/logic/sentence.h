// The logic of strings. A value is a whole string (is "..."), and a query looks for a piece of text
// in it (contains, beginswith, endswith). Braces anchor the piece at word boundaries: {"log" is a
// word that starts with log, and {"log"} the word itself.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "src/logic/logic.h"

namespace velkaro::Sentence {

struct WordPattern {
  bool anchored_start;
  std::string text;
  bool anchored_end;
  auto operator<=>(const WordPattern&) const = default;
};

enum class Keyword : std::uint8_t { is, contains, beginswith, endswith };

// Where the words of a long text start and end, in the order of what follows and precedes them, so
// that a piece is found in it without reading it all again. It is made the first time a piece is
// looked for, and shared by the copies of the formula, which may be read from several threads. It
// only serves speed, so two compare equal whatever they hold.
struct Lookup {
  struct Slot;
  std::shared_ptr<Slot> slot;  // null for a short text, which is quicker to read again

  friend bool operator==(const Lookup& /*a*/, const Lookup& /*b*/) { return true; }
  friend std::strong_ordering operator<=>(const Lookup& /*a*/, const Lookup& /*b*/) {
    return std::strong_ordering::equal;
  }
};

// Its pattern is anchored at both ends when the keyword is `is`.
struct Formula {
  Keyword keyword;
  bool anchored_start;
  std::string text;
  bool anchored_end;
  std::string normalized;  // the text as it is compared
  Lookup lookup{};         // into normalized
  auto operator<=>(const Formula&) const = default;
};

struct Param {
  // Applied to a value when it is read, and to every text for comparing it.
  std::string (*normalize_is)(std::string_view);
  std::string (*normalize)(std::string_view);

  bool (*separator)(char);

  // The patterns that a value offers as its features.
  Logic::Flagged<WordPattern> (*words)(const std::string&);

  // These only serve speed: they fit the index keys to the patterns that `words` makes in bulk.
  int key_separators = 1;       // a key stops before its n-th separator
  bool key_word_ends = false;   // patterns anchored only at their end
  bool key_extensions = false;  // patterns without anchors that start with a dot
};

// The operations that need more than a line, shared by all instances.
bool entails(const Param& param, const Formula& f, const Formula& g);
Logic::Flagged<Formula> features(const Param& param, const Formula& f);
std::optional<Formula> parse(const Param& param, TokenStream& stream);
Tokens print(const Formula& f);
void need(const Param& param, const Formula& f, std::string& key);
void offer(const Param& param, const Formula& f, std::string& key,
           const std::function<void()>& emit);

inline Formula any_text() { return {Keyword::contains, false, "", false, ""}; }

template <const Param& param>
struct Make : Logic::ByEntailment<Make<param>, Formula> {
  static bool isvalue(const Formula& f) { return f.keyword == Keyword::is; }
  static std::optional<Formula> top() { return any_text(); }
  static bool entails(const Formula& f, const Formula& g) { return Sentence::entails(param, f, g); }
  static Logic::Flagged<Formula> features(const Formula& f) { return Sentence::features(param, f); }

  static std::vector<Formula> gen(const Formula& f, const Formula& g,
                                  const std::vector<Formula>& known) {
    if (f != g || Logic::is_known<Make>(f, known)) return {};
    return {f};
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    return Sentence::parse(param, stream);
  }
  static Tokens print(const Formula& f) { return Sentence::print(f); }

  static std::size_t hash(const Formula& f) {
    const int shape =
        4 * static_cast<int>(f.keyword) + (f.anchored_start ? 2 : 0) + (f.anchored_end ? 1 : 0);
    return Logic::mix(std::hash<std::string>()(f.text), shape);
  }
  static void need(const Formula& f, std::string& key) { Sentence::need(param, f, key); }
  static void offer(const Formula& f, std::string& key, const auto& emit) {
    Sentence::offer(param, f, key, std::cref(emit));
  }
};

}  // namespace velkaro::Sentence
