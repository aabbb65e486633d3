// Regular expressions over bytes, matched in linear time.
//
// The dialect: + * ? ^ $ . and [...] are operators; \( \) group, \| separates alternatives and \b
// is a word boundary. Bare parentheses, bars and braces are ordinary characters, and so is a
// backslash inside brackets. Before any other character, a backslash makes it ordinary.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace velkaro {

// Immutable, so one pattern can serve several threads. Results point into the searched text.
class Pattern {
 public:
  struct Match {
    std::size_t begin;
    std::size_t end;
    // groups[0] is the whole match; a group that took no part in it is absent.
    std::vector<std::optional<std::string_view>> groups;
  };

  // Throws Failure if the expression is not valid.
  explicit Pattern(std::string_view expression);

  bool found_in(std::string_view text) const;

  // The first match that begins at `from` or later.
  std::optional<Match> search(std::string_view text, std::size_t from = 0) const;

  // The pieces between matches. A match at the very start or end of the text makes no piece.
  std::vector<std::string_view> split(std::string_view text) const;

  std::string replace_all(std::string_view text,
                          const std::function<std::string(const Match&)>& replacement) const;

 private:
  std::shared_ptr<const re2::RE2> compiled_;
};

}  // namespace velkaro
