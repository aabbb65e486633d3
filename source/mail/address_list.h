// The addresses of a From, To or Cc header as the grammar of Internet mail (RFC 5322) reads them,
// its obsolete forms included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::Nsmail_p {

// One mailbox of a header, or one member of a group, or whatever stands between two commas.
struct AddressEntry {
  std::vector<std::string> addresses;  // what the grammar reads in it
  std::string_view unread;  // or else, when the grammar cannot read it, its text; empty otherwise
};

// The entries of a header, each read alone, in time linear in the header's length. An entry ends
// at the next comma or semicolon that stands outside quotes, comments and angle brackets that
// close, so that an entry that breaks the grammar leaves the others as they read.
//
// A mailbox is a local part, an at sign and a domain, or a display name followed by such an
// address in angle brackets, with or without an old route in front; its address is given without
// the spaces and comments between its pieces, and a quoted local part keeps its quotes. In angle
// brackets a local name alone, such as <root>, is an address too, and the null address <> gives
// none. A group's name is no entry: its members are, up to its semicolon or else the end of the
// header, and an empty group gives none. Empty entries are passed over.
std::vector<AddressEntry> address_list(std::string_view header);

}  // namespace velkaro::Nsmail_p
