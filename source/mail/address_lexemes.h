// Cuts a From, To or Cc header into the pieces that its grammar (RFC 5322) is made of. Both the
// grammar and the guess of an address that breaks it read these pieces.
#pragma once

#include <string_view>
#include <vector>

namespace velkaro::Nsmail_p {

// A piece of a header between its blanks and comments, viewing the header's own text.
struct Lexeme {
  enum Kind {
    atom,     // such as "john.doe": the dots of a dotted atom stay inside it
    quoted,   // a quoted string, with its quotes
    literal,  // a domain literal such as [10.0.0.1], with its brackets
    special,  // one of < > @ , ; :
    stray,    // a character that nothing in the grammar takes
  };
  Kind kind;
  std::string_view text;

  bool is(char c) const { return kind == special && text.front() == c; }
};

// Whether nothing, not even a blank or a comment, stands between two pieces of one header.
inline bool touch(const Lexeme& before, const Lexeme& after) {
  return before.text.data() + before.text.size() == after.text.data();
}

// The pieces of a header, in time linear in its length. A backslash escapes the character after it,
// in quotes and comments and outside them. Comments nest, and are dropped; one that is never closed
// runs to the end of the header, so that none of its words is read as an address. A quoted string
// or domain literal that is never closed opens none: its first character is a stray piece. So is a
// ")" or "]" that closes nothing, and a backslash outside quotes, comments and literals with the
// character that it escapes.
std::vector<Lexeme> lexemes_of(std::string_view header);

}  // namespace velkaro::Nsmail_p
