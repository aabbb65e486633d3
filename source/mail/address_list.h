// The addresses of a From, To or Cc header as the grammar of Internet mail (RFC 5322) reads them,
// its obsolete forms included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::Nsmail_p {

// Mailboxes and groups between commas. A mailbox is a local part, an at sign and a domain, or a
// display name followed by such an address in angle brackets, with or without an old route in
// front; each address is given without the spaces and comments between its pieces, and a quoted
// local part keeps its quotes. A group gives the addresses of its members and an empty group gives
// none, as does the null address <>. In angle brackets a local name alone, such as <root>, is an
// address too. Nothing when the header is not of this form, or a comment, quoted string or domain
// literal in it is never closed.
std::optional<std::vector<std::string>> address_list(std::string_view header);

}  // namespace velkaro::Nsmail_p
