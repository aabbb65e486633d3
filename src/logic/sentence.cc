#include "src/logic/sentence.h"

#include <array>
#include <iterator>
#include <ranges>

namespace velkaro::Sentence {
namespace {

constexpr std::array<std::string_view, 4> keyword_names = {"is", "contains", "beginswith",
                                                           "endswith"};

std::string_view name_of(Keyword keyword) { return keyword_names[static_cast<int>(keyword)]; }

Formula formula(const Param& param, Keyword keyword, WordPattern pattern) {
  std::string normalized = param.normalize(pattern.text);
  return {keyword, pattern.anchored_start, std::move(pattern.text), pattern.anchored_end,
          std::move(normalized)};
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

  bool contains(const Formula& y) const {
    if (y.normalized.empty()) return true;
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
  return formula(param, *keyword,
                 {anchored_start, std::move(string->text), stream.accept(Token::RightBrace)});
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
