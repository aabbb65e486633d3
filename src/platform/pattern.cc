/*
 * Translates an expression into RE2's syntax in one pass, byte by byte, and leaves the matching to
 * RE2. The translator remembers what kind of thing it emitted last, since that decides whether an
 * operator repeats something or stands for itself. Splitting and replacing both step through the
 * text by searching again from a growing position. Each search is given the whole text and not
 * just its rest, so that ^ and \b still see what lies before that position.
 */
#include "src/platform/pattern.h"

#include <re2/re2.h>

#include "src/platform/error.h"

namespace velkaro {
namespace {

[[noreturn]] void reject(std::string_view reason) {
  throw Failure("Invalid regular expression: " + std::string(reason));
}

// Rewrites an expression of our dialect in RE2's.
class Translator {
 public:
  explicit Translator(std::string_view expression) : rest_(expression) {}

  std::string translate() && {
    while (!rest_.empty()) translate_one(take());
    return std::move(result_);
  }

 private:
  enum class Last { nothing, atom, repetition };

  char take() {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  bool take_if(char c) { return rest_.starts_with(c) && take() == c; }

  void emit(std::string_view text, Last last) {
    result_ += text;
    last_ = last;
  }

  // Written as a hex escape, so that no byte can mean something to RE2: a bare ( becomes \x28.
  void literal(char c) {
    constexpr std::string_view digits = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    emit(std::string{'\\', 'x', digits[byte / 16], digits[byte % 16]}, Last::atom);
  }

  void translate_one(char c) {
    switch (c) {
      case '*':
      case '+':
      case '?':
        return repetition(c);
      case '^':
        return emit("^", Last::nothing);
      case '$':
        return emit("$", Last::nothing);
      case '.':
        return emit(".", Last::atom);
      case '[':
        return character_class();
      case '\\':
        // A backslash that ends the expression stands for itself.
        return escape(rest_.empty() ? '\\' : take());
      default:
        return literal(c);
    }
  }

  // RE2 reads "*?" as a lazy star and refuses "**"; here each operator repeats what is before it.
  void repetition(char op) {
    // With nothing before it to repeat, as at the start or after \( or \|, the operator is an
    // ordinary character. It then counts as an atom, so ** matches a run of stars.
    if (last_ == Last::nothing) {
      literal(op);
    } else if (last_ == Last::atom) {
      emit(std::string(1, op), Last::repetition);
    } else if (result_.back() != op) {
      // Two different operators in a row allow any count, zero included, so they merge into a
      // star: a+? becomes a*, while a++ stays a+.
      result_.back() = '*';
    }
  }

  void escape(char c) {
    switch (c) {
      case '(':
        return emit("(", Last::nothing);
      case ')':
        return emit(")", Last::atom);
      case '|':
        return emit("|", Last::nothing);
      case 'b':
        return emit("\\b", Last::nothing);
      default:
        return literal(c);
    }
  }

  void character_class() {
    result_ += take_if('^') ? "[^" : "[";
    // The first character is taken before a closing bracket is looked for, so []a] is a class of ]
    // and a.
    do {
      if (rest_.empty()) reject("missing ]");
      literal(take());
      // A dash makes a range only if something other than the closing bracket follows it: in [a-]
      // it is an ordinary member.
      if (rest_.size() >= 2 && rest_[1] != ']' && take_if('-')) {
        result_ += '-';
        literal(take());
      }
    } while (!take_if(']'));
    emit("]", Last::atom);
  }

  std::string_view rest_;
  std::string result_ = "(?m)";
  Last last_ = Last::nothing;
};

// RE2 tells an absent group by its null pointer, so the text must have a real one.
re2::StringPiece piece_of(std::string_view text) {
  return {text.empty() ? "" : text.data(), text.size()};
}

}  // namespace

Pattern::Pattern(std::string_view expression) {
  RE2::Options options(RE2::Latin1);
  options.set_log_errors(false);
  compiled_ = std::make_shared<const RE2>(Translator(expression).translate(), options);
  // RE2 names the offending part after a colon, in the translated form that the user never wrote,
  // so only the text before it is kept.
  if (!compiled_->ok()) reject(compiled_->error().substr(0, compiled_->error().find(':')));
}

bool Pattern::found_in(std::string_view text) const {
  return RE2::PartialMatch(piece_of(text), *compiled_);
}

std::optional<Pattern::Match> Pattern::search(std::string_view text, std::size_t from) const {
  const re2::StringPiece subject = piece_of(text);
  const int count = compiled_->NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> groups(count);
  // After an empty match at the end of the text, split and replace_all ask for a position one past
  // it; finding nothing there ends their loops.
  if (from > text.size() ||
      !compiled_->Match(subject, from, text.size(), RE2::UNANCHORED, groups.data(), count)) {
    return std::nullopt;
  }

  const std::size_t begin = groups[0].data() - subject.data();
  Match match{begin, begin + groups[0].size(), {}};
  match.groups.reserve(count);
  for (const re2::StringPiece& group : groups) {
    match.groups.emplace_back();
    if (group.data() != nullptr) match.groups.back().emplace(group.data(), group.size());
  }
  return match;
}

std::vector<std::string_view> Pattern::split(std::string_view text) const {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t from = 0; const auto match = search(text, from);) {
    if (match->begin == match->end) {
      // An empty match separates nothing. The search moves on by a byte, while start stays, so the
      // byte remains in the current piece.
      from = match->end + 1;
      continue;
    }
    // Neighbouring matches leave an empty piece between them: splitting ",a,,b" at commas gives
    // "a", "" and "b".
    if (match->begin > 0) pieces.push_back(text.substr(start, match->begin - start));
    start = from = match->end;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string Pattern::replace_all(
    std::string_view text, const std::function<std::string(const Match&)>& replacement) const {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t from = 0; const auto match = search(text, from);) {
    result += text.substr(copied, match->begin - copied);
    result += replacement(*match);
    copied = match->end;
    // Stepping past an empty match keeps the loop from finding it again. The byte stepped over is
    // copied with the next stretch: replacing x* by - in "ab" gives "-a-b-".
    from = match->end + (match->begin == match->end ? 1 : 0);
  }
  return result += text.substr(copied);
}

}  // namespace velkaro
