#include "source/mail/addresses.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "source/mail/address_lexemes.h"
#include "source/mail/address_list.h"
#include "src/support/text.h"

namespace velkaro::Nsmail_p {
namespace {

constexpr auto npos = std::string_view::npos;

// Without the single quotes or brackets that some programs put around an address.
std::string_view bare(std::string_view word) {
  while (word.starts_with('\'') || word.starts_with('[')) word.remove_prefix(1);
  const bool keeps_bracket = word.find('[') != npos;  // as in user@[10.0.0.1]
  return word.substr(0, word.find_last_not_of(keeps_bracket ? "'" : "']") + 1);
}

// The word that is most like an address, and of two such the later.
class BestWord {
 public:
  void offer(std::string_view word) {
    // A word that starts with its at sign is a host of a route, or an address without its user.
    if (word.empty() || word.starts_with('@')) return;
    const bool has_at_sign = word.find('@') != npos;
    if (!has_at_sign && std::ranges::none_of(word, is_letter)) return;
    if (found() && has_at_sign < has_at_sign_) return;
    word_ = word;
    has_at_sign_ = has_at_sign;
  }

  bool found() const { return !word_.empty(); }
  std::optional<std::string> word() && {
    return found() ? std::optional(std::move(word_)) : std::nullopt;
  }
  void forget() { *this = {}; }

 private:
  std::string word_;
  bool has_at_sign_ = false;
};

// The text between two quotes, each backslash giving way to the character that it escapes.
std::string unquoted(std::string_view quoted) {
  std::string text;
  for (std::size_t at = 1; at + 1 < quoted.size(); ++at) {
    if (quoted[at] == '\\') ++at;
    text += quoted[at];
  }
  return text;
}

// Whether a piece can be part of a word: anything but the specials other than the at sign, and
// the parentheses and quotes that open or close nothing.
bool is_in_words(const Lexeme& piece) {
  if (piece.kind == Lexeme::special) return piece.is('@');
  return piece.kind != Lexeme::stray || std::string_view(")\"").find(piece.text[0]) == npos;
}

// Whether two pieces of words are of one word: they touch, or a dot or an at sign stands between.
bool is_one_word(const Lexeme& before, const Lexeme& after) {
  return touch(before, after) || before.is('@') || after.is('@') || before.text.ends_with('.') ||
         after.text.starts_with('.');
}

// A quoted string alone is the text that it quotes; in a longer word, such as "j doe"@host, it
// keeps its quotes.
std::string text_of(std::span<const Lexeme> word) {
  if (word.size() == 1 && word[0].kind == Lexeme::quoted) return unquoted(word[0].text);
  std::string text;
  for (const Lexeme& piece : word) text += piece.text;
  return text;
}

// The likeliest address of an entry that the grammar does not read, if it has a word for one.
std::optional<std::string> guessed_address(std::string_view entry) {
  const std::vector<Lexeme> pieces = lexemes_of(entry);
  BestWord best;
  for (auto piece = pieces.begin(); piece != pieces.end();) {
    if (is_in_words(*piece)) {
      const auto last = std::adjacent_find(piece, pieces.end(), [](const auto& a, const auto& b) {
        return !is_in_words(b) || !is_one_word(a, b);
      });
      const auto end = last == pieces.end() ? last : std::next(last);
      best.offer(bare(text_of({piece, end})));
      piece = end;
      continue;
    }
    // What stands before the colon names a group, or ends a route; what stands before an angle
    // bracket is a display name.
    if (piece->is(':') || piece->is('<')) best.forget();
    ++piece;
  }
  return std::move(best).word();
}

}  // namespace

std::vector<std::string> addresses(std::string_view header) {
  std::vector<std::string> found;
  for (AddressEntry& entry : address_list(header)) {
    if (entry.unread.empty()) {
      std::ranges::move(entry.addresses, std::back_inserter(found));
    } else if (auto address = guessed_address(entry.unread)) {
      found.push_back(std::move(*address));
    }
  }
  return found;
}

}  // namespace velkaro::Nsmail_p
