#include "source/mail/addresses.h"

#include <algorithm>
#include <utility>

#include "src/support/text.h"

namespace velkaro::Nsmail_p {
namespace {

constexpr std::string_view word_ends = ",:;() \t\r<>\"";
constexpr auto npos = std::string_view::npos;

bool is_separator(char c) { return c == ',' || c == ':' || c == ';'; }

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
    if (!word_.empty()) addresses.emplace_back(word_);
    *this = {};
  }

 private:
  std::string_view word_;
  std::pair<bool, bool> rank_;
};

}  // namespace

std::vector<std::string> addresses(std::string_view header) {
  std::vector<std::string> found;
  BestWord best;
  // A parenthesis that is never closed opens no comment.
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
    if (is_separator(header[at]) && !in_comment) best.move_to(found);
  }
  best.move_to(found);
  return found;
}

}  // namespace velkaro::Nsmail_p
