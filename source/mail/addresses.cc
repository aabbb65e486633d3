#include "source/mail/addresses.h"

#include <algorithm>
#include <utility>

#include "source/mail/address_list.h"
#include "src/support/text.h"

namespace velkaro::Nsmail_p {
namespace {

constexpr std::string_view word_ends = ",:;() \t\r<>\"";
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
  void offer(std::string_view word, bool in_comment) {
    const bool has_at_sign = word.find('@') != npos;
    if (!has_at_sign && std::ranges::none_of(word, is_letter)) return;
    const std::pair rank(has_at_sign, !in_comment);
    if (rank < rank_) return;
    word_ = word;
    rank_ = rank;
  }

  void move_to(std::vector<std::string>& addresses) {
    if (!word_.empty()) addresses.push_back(std::move(word_));
    forget();
  }

  void forget() { *this = {}; }

 private:
  std::string word_;
  std::pair<bool, bool> rank_;
};

// Where the quoted string that opens at `quote` closes, npos if it never does. A backslash escapes
// the character after it.
std::size_t closing_quote(std::string_view header, std::size_t quote) {
  for (std::size_t at = quote + 1; at < header.size(); ++at) {
    if (header[at] == '\\') {
      ++at;
    } else if (header[at] == '"') {
      return at;
    }
  }
  return npos;
}

// The text between two quotes, each backslash giving way to the character that it escapes.
std::string unquoted(std::string_view quoted) {
  std::string text;
  for (std::size_t at = 0; at < quoted.size(); ++at) {
    if (quoted[at] == '\\') ++at;
    text += quoted[at];
  }
  return text;
}

// Offers the quoted string that opens at `quote` as one word, commas and all, and answers where it
// closes. A quote that is never closed only ends a word.
std::size_t take_quoted(std::string_view header, std::size_t quote, BestWord& best) {
  const std::size_t close = closing_quote(header, quote);
  if (close == npos) return quote;
  best.offer(unquoted(header.substr(quote + 1, close - quote - 1)), false);
  return close;
}

// Where the route in front of an address in angle brackets ends, as in <@relay1,@relay2:a@host>:
// at its colon, or else at the bracket. The hosts that it passes through are no address.
std::size_t after_route(std::string_view header, std::size_t bracket) {
  const std::size_t start = header.find_first_not_of(" \t,", bracket + 1);
  if (start == npos || header[start] != '@') return bracket;
  const std::size_t colon = header.find_first_of(":>", start);
  return colon != npos && header[colon] == ':' ? colon : bracket;
}

// The addresses of a header that the grammar does not read, each the likeliest word of a stretch.
std::vector<std::string> guessed_addresses(std::string_view header) {
  std::vector<std::string> found;
  BestWord best;
  // A parenthesis that is never closed opens no comment, and a quote never closed opens no string.
  const std::size_t comments_end = header.rfind(')') + 1;
  std::size_t depth = 0;
  for (std::size_t at = 0; at < header.size(); ++at) {
    const bool in_comment = depth > 0 && at < comments_end;
    const std::size_t end = std::min(header.find_first_of(word_ends, at), header.size());
    best.offer(bare(header.substr(at, end - at)), in_comment);
    at = end;
    if (at == header.size()) break;

    if (header[at] == '(') ++depth;
    if (header[at] == ')' && depth > 0) --depth;
    if (in_comment) continue;
    switch (header[at]) {
      case '"':
        at = take_quoted(header, at, best);
        break;
      case '<':
        at = after_route(header, at);
        break;
      case ':':
        best.forget();  // what names a group is no address
        break;
      case ',':
      case ';':
        best.move_to(found);
        break;
      default:
        break;
    }
  }
  best.move_to(found);
  return found;
}

}  // namespace

std::vector<std::string> addresses(std::string_view header) {
  auto found = address_list(header);
  return found ? std::move(*found) : guessed_addresses(header);
}

}  // namespace velkaro::Nsmail_p
