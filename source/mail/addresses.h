#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::Nsmail_p {

// The addresses in a From, To or Cc header: those that the grammar of Internet mail reads, when the
// header follows it. Otherwise each stretch between commas and semicolons gives its last word with
// an at sign, or else its last word. What comes before a colon names a group and is dropped, as is
// the route before the colon in <@relay:a@host>. A quoted string is one word, in which a backslash
// escapes the next character. A comment in parentheses separates nothing, and its words come second
// to the others.
std::vector<std::string> addresses(std::string_view header);

}  // namespace velkaro::Nsmail_p
