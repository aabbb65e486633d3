#include "source/mail/address_lexemes.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velkaro::Nsmail_p {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view blanks = " \t\r\n";
constexpr std::string_view specials = "<>@,;:";
constexpr std::string_view atom_ends = " \t\r\n()<>[]:;@\\,\"";

// Where each comment of a header ends. The comment that opens at a parenthesis ends where the
// parentheses after it first balance it, whatever stands before it, so that one pass with a stack
// finds the end of every comment, nested or not, and which ones never close. Quotes are plain
// characters in a comment, and a backslash escapes the same characters wherever it stands, so the
// reader meets its parentheses as this pass does.
class CommentEnds {
 public:
  explicit CommentEnds(std::string_view header) {
    std::vector<std::size_t> unclosed;  // indices into opens_
    for (std::size_t at = 0; at < header.size(); ++at) {
      if (header[at] == '\\') {
        ++at;
      } else if (header[at] == '(') {
        unclosed.push_back(opens_.size());
        opens_.push_back({at, npos});
      } else if (header[at] == ')' && !unclosed.empty()) {
        opens_[unclosed.back()].second = at + 1;
        unclosed.pop_back();
      }
    }
  }

  // Just past the end of the comment that opens at `open`, or npos if it never closes. The
  // openings are asked for from left to right.
  std::size_t past(std::size_t open) {
    while (next_ < opens_.size() && opens_[next_].first < open) ++next_;
    return next_ < opens_.size() && opens_[next_].first == open ? opens_[next_].second : npos;
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>>
      opens_;  // each opening and the end of its comment
  std::size_t next_ = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view header) : header_(header), comments_(header) {}

  std::vector<Lexeme> lexemes() {
    std::vector<Lexeme> found;
    for (std::size_t at = header_.find_first_not_of(blanks); at < header_.size();
         at = header_.find_first_not_of(blanks, at)) {
      const auto [kind, end] = piece_at(at);
      if (kind) found.push_back({*kind, header_.substr(at, end - at)});
      at = end;
    }
    return found;
  }

 private:
  struct Piece {
    std::optional<Lexeme::Kind> kind;  // nothing for a comment
    std::size_t end;
  };

  Piece piece_at(std::size_t at) {
    switch (header_[at]) {
      case '(': {
        const std::size_t end = comments_.past(at);
        return {std::nullopt, end != npos ? end : header_.size()};
      }
      case '"':
        return closed(at, '"', quotes_close_, Lexeme::quoted);
      case '[':
        return closed(at, ']', literals_close_, Lexeme::literal);
      case ')':
      case ']':
        return {Lexeme::stray, at + 1};
      case '\\':
        return {Lexeme::stray, std::min(at + 2, header_.size())};
      default:
        if (specials.find(header_[at]) != npos) return {Lexeme::special, at + 1};
        return {Lexeme::atom, std::min(header_.find_first_of(atom_ends, at), header_.size())};
    }
  }

  // A quoted string or a domain literal, or else a stray character. Once one never closes, none
  // after it can, since every closing character after it is escaped: the search is not repeated.
  Piece closed(std::size_t open, char close, bool& can_close, Lexeme::Kind kind) const {
    std::size_t end = npos;
    for (std::size_t at = open + 1; can_close && end == npos && at < header_.size(); ++at) {
      if (header_[at] == '\\') {
        ++at;
      } else if (header_[at] == close) {
        end = at + 1;
      }
    }
    can_close = end != npos;
    return can_close ? Piece{kind, end} : Piece{Lexeme::stray, open + 1};
  }

  std::string_view header_;
  CommentEnds comments_;
  bool quotes_close_ = true;
  bool literals_close_ = true;
};

}  // namespace

std::vector<Lexeme> lexemes_of(std::string_view header) { return Lexer(header).lexemes(); }

}  // namespace velkaro::Nsmail_p
