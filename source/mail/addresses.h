#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::Nsmail_p {

// The addresses in a From, To or Cc header, in time linear in its length. Each entry that the
// grammar of Internet mail reads gives its addresses, as address_list says. An entry that breaks
// the grammar is guessed from its own words: its last word with an at sign, or else its last word
// with a letter, such as a local name like "root". A quoted string is one word, in which a
// backslash escapes the next character. Dots and at signs join words across blanks and comments.
// No word of a comment, of the display name before an address in angle brackets, of a group's
// name or of a route such as <@relay:a@host> is an address.
std::vector<std::string> addresses(std::string_view header);

}  // namespace velkaro::Nsmail_p
