#include "src/logic/sentence.h"

#include <array>
#include <iterator>
#include <mutex>
#include <ranges>

#include "src/support/suffixes.h"

namespace velkaro::Sentence {
namespace {

constexpr std::array<std::string_view, 4> keyword_names = {"is", "contains", "beginswith",
                                                           "endswith"};

std::string_view name_of(Keyword keyword) { return keyword_names[static_cast<int>(keyword)]; }

// Below this length, reading a text again for each piece costs less than indexing it.
constexpr std::size_t indexed_from = 4096;

Formula formula(const Param& param, Keyword keyword, WordPattern pattern) {
  std::string normalized = param.normalize(pattern.text);
  Lookup lookup;
  if (normalized.size() >= indexed_from) lookup.slot = std::make_shared<Lookup::Slot>();
  return {keyword,
          pattern.anchored_start,
          std::move(pattern.text),
          pattern.anchored_end,
          std::move(normalized),
          std::move(lookup)};
}

// The text in which a pattern is looked for.
class Subject {
 public:
  Subject(const Param& param, const Formula& f) : param_(param), f_(f), text_(f.normalized) {}

  bool word_starts_at(std::size_t i) const {
    return i == 0 ? f_.anchored_start : param_.separator(text_[i - 1]);
  }
  bool word_ends_at(std::size_t i) const {
    return i == text_.size() ? f_.anchored_end : param_.separator(text_[i]);
  }

  bool contains(const Formula& y) const;
  bool contains_by_reading(const Formula& y) const {
    for (auto i = text_.find(y.normalized); i != std::string_view::npos;
         i = text_.find(y.normalized, i + 1)) {
      if (anchors_hold(y, i)) return true;
    }
    return false;
  }
  bool begins_with(const Formula& y) const {
    return text_.starts_with(y.normalized) && anchors_hold(y, 0);
  }
  bool ends_with(const Formula& y) const {
    return text_.ends_with(y.normalized) && anchors_hold(y, text_.size() - y.normalized.size());
  }

 private:
  bool anchors_hold(const Formula& y, std::size_t at) const {
    return (!y.anchored_start || word_starts_at(at)) &&
           (!y.anchored_end || word_ends_at(at + y.normalized.size()));
  }

  const Param& param_;
  const Formula& f_;
  std::string_view text_;
};

// The word starts of a text sorted by the text that follows them answer a piece anchored at its
// start with two binary searches, and a separator after it with one more for each separator. The
// word ends sorted by the text before them, read backwards, answer a piece anchored at its end
// alone; they are kept only where values offer such pieces by the thousand.
class WordIndex {
 public:
  WordIndex(const Param& param, const Formula& f) : text_end_is_word_end_(f.anchored_end) {
    const std::string_view text = f.normalized;
    const Subject subject(param, f);
    for (int c = 0; c < 256; ++c) {
      if (param.separator(static_cast<char>(c))) separators_ += static_cast<char>(c);
    }
    for (const std::uint32_t i : suffix_order(text)) {
      if (subject.word_starts_at(i)) starts_.push_back(i);
    }
    starts_.shrink_to_fit();
    if (!param.key_word_ends) return;
    backwards_.assign(text.rbegin(), text.rend());
    for (const std::uint32_t r : suffix_order(backwards_)) {
      if (subject.word_ends_at(text.size() - r)) ends_.push_back(r);
    }
    ends_.shrink_to_fit();
  }

  // Whether text, the one indexed, holds y where y's anchors allow; nothing if only reading it
  // again can tell.
  std::optional<bool> contains(std::string_view text, const Formula& y) const {
    const std::string_view piece = y.normalized;
    if (y.anchored_start) {
      const auto found = std::ranges::equal_range(
          starts_, piece, {}, [&](std::uint32_t i) { return text.substr(i, piece.size()); });
      if (found.empty() || !y.anchored_end) return !found.empty();
      // Those that end the text come first, and the others in the order of the byte after them.
      const auto after = [&](std::uint32_t i) {
        return i + piece.size() == text.size() ? -1
                                               : static_cast<unsigned char>(text[i + piece.size()]);
      };
      if (after(found.front()) == -1 && text_end_is_word_end_) return true;
      return std::ranges::any_of(separators_, [&](char c) {
        return std::ranges::binary_search(found, static_cast<unsigned char>(c), {}, after);
      });
    }
    if (y.anchored_end && !backwards_.empty()) {
      const std::string backwards(piece.rbegin(), piece.rend());
      const std::string_view all = backwards_;
      return std::ranges::binary_search(
          ends_, std::string_view(backwards), {},
          [&](std::uint32_t r) { return all.substr(r, backwards.size()); });
    }
    return std::nullopt;
  }

 private:
  std::vector<std::uint32_t> starts_;  // into the text
  std::vector<std::uint32_t> ends_;    // into backwards_: the text there is what precedes the end
  std::string backwards_;              // the text, last byte first
  std::string separators_;
  bool text_end_is_word_end_;
};

}  // namespace

struct Lookup::Slot {
  std::once_flag made;
  std::unique_ptr<const WordIndex> index;
};

namespace {

bool Subject::contains(const Formula& y) const {
  if (y.normalized.empty()) return true;
  if (Lookup::Slot* const slot = f_.lookup.slot.get()) {
    std::call_once(slot->made,
                   [&] { slot->index = std::make_unique<const WordIndex>(param_, f_); });
    if (const auto found = slot->index->contains(text_, y)) return *found;
  }
  return contains_by_reading(y);
}

// "is" has to be spelled out; of the other keywords any beginning will do.
std::optional<Keyword> keyword_of(std::string_view word) {
  if (word == name_of(Keyword::is)) return Keyword::is;
  for (const Keyword keyword : {Keyword::contains, Keyword::beginswith, Keyword::endswith}) {
    if (name_of(keyword).starts_with(word)) return keyword;
  }
  return std::nullopt;
}

// An index key is a letter for where it is anchored, followed by the text from there on: forwards
// from a word's start or from a dot, backwards from a word's end. Both the needed and the offered
// text are cut by the same rule, so one stays a prefix of the other.
constexpr char from_word_start = 's';
constexpr char from_word_end = 'e';
constexpr char from_dot = 'd';

template <class Iterator>
void append_key(const Param& param, char anchor, const Iterator& from, const Iterator& end,
                std::string& key) {
  constexpr std::ptrdiff_t longest_key = 256;
  int separators = 0;
  const auto cut = std::find_if(from, from + std::min(end - from, longest_key), [&](char c) {
    return param.separator(c) && ++separators == param.key_separators;
  });
  key += anchor;
  std::copy(from, cut, std::back_inserter(key));
}

}  // namespace

bool entails(const Param& param, const Formula& f, const Formula& g) {
  if (g.keyword != Keyword::contains && f.keyword != Keyword::is && f.keyword != g.keyword) {
    return false;
  }
  switch (g.keyword) {
    case Keyword::is:
      return f.normalized == g.normalized;
    case Keyword::beginswith:
      return Subject(param, f).begins_with(g);
    case Keyword::endswith:
      return Subject(param, f).ends_with(g);
    default:
      return Subject(param, f).contains(g);
  }
}

Logic::Flagged<Formula> features(const Param& param, const Formula& f) {
  if (f.keyword != Keyword::is) return {};
  Logic::Flagged<WordPattern> words = param.words(f.text);
  Logic::Flagged<Formula> result;
  result.reserve(1 + words.size());
  result.emplace_back(true, any_text());
  for (auto& [flag, pattern] : std::views::reverse(words)) {
    result.emplace_back(
        flag, pattern.text.empty() ? f : formula(param, Keyword::contains, std::move(pattern)));
  }
  return result;
}

std::optional<Formula> parse(const Param& param, TokenStream& stream) {
  const auto* next = stream.peek_as<Token::Ident>();
  const std::optional<Keyword> keyword = next != nullptr ? keyword_of(next->text) : std::nullopt;
  if (!keyword) return std::nullopt;

  const std::string word = stream.take<Token::Ident>()->text;
  const bool anchored_start = keyword != Keyword::is && stream.accept(Token::LeftBrace);
  auto string = stream.take<Token::String>();
  if (!string) throw SyntaxError("Syntax error: string expected after: " + word);
  if (keyword == Keyword::is) {
    return formula(param, *keyword, {true, param.normalize_is(string->text), true});
  }
  const bool anchored_end = stream.accept(Token::RightBrace);
  return formula(param, *keyword, {anchored_start, std::move(string->text), anchored_end});
}

Tokens print(const Formula& f) {
  const bool is_pattern = f.keyword != Keyword::is;
  Tokens tokens;
  tokens.reserve(5);
  tokens.emplace_back(Token::Ident{std::string(name_of(f.keyword))});
  tokens.emplace_back(Token::PP_blank);
  if (is_pattern && f.anchored_start) tokens.emplace_back(Token::LeftBrace);
  tokens.emplace_back(Token::String{f.text});
  if (is_pattern && f.anchored_end) tokens.emplace_back(Token::RightBrace);
  return tokens;
}

void need(const Param& param, const Formula& f, std::string& key) {
  const std::string& text = f.normalized;
  if (text.empty()) return;
  if (f.anchored_start && !param.separator(text.front())) {
    append_key(param, from_word_start, text.begin(), text.end(), key);
  } else if (param.key_word_ends && f.anchored_end && !param.separator(text.back())) {
    append_key(param, from_word_end, text.rbegin(), text.rend(), key);
  } else if (param.key_extensions && text.front() == '.') {
    append_key(param, from_dot, text.begin(), text.end(), key);
  }
}

void offer(const Param& param, const Formula& f, std::string& key,
           const std::function<void()>& emit) {
  const Subject subject(param, f);
  const std::string& text = f.normalized;
  bool offered = false;
  const auto offer_one = [&](char anchor, auto from, auto end) {
    Logic::offer_key(key, [&] { append_key(param, anchor, from, end, key); }, emit);
    offered = true;
  };

  for (auto at = text.begin(); at != text.end(); ++at) {
    const std::size_t i = at - text.begin();
    if (param.key_extensions && *at == '.') offer_one(from_dot, at, text.end());
    if (param.separator(*at)) continue;
    if (subject.word_starts_at(i)) offer_one(from_word_start, at, text.end());
    if (param.key_word_ends && subject.word_ends_at(i + 1)) {
      offer_one(from_word_end, std::make_reverse_iterator(at + 1), text.rend());
    }
  }
  if (!offered) emit();
}

}  // namespace velkaro::Sentence
