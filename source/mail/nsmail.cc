/*
 * Builds the mailbox source from the generic Fields and Fields_lexyacc parts, handing them the
 * parser of one message and the mapping from a summary file to its mailbox.
 */
#include "source/mail/nsmail.h"

#include "source/fields_lexyacc.h"
#include "source/mail/parser.h"
#include "src/support/launchers.h"

namespace velkaro::Nsmail {
namespace {

// The last dot must come after the last slash: "Mail/Inbox.msf" gives "Mail/Inbox", while
// "Mail.d/Inbox" throws.
std::string mailbox_of(const std::string& summary) {
  const std::size_t dot = summary.find_last_of("./");
  if (dot == std::string::npos || summary[dot] != '.') {
    throw InvalidArgument(summary + ": the name of a summary file must have an extension");
  }
  return summary.substr(0, dot);
}

Tokens content(const std::string& /*summary*/, const RecordKey& /*message*/) {
  return {Token::Ident{"nsmail"}};
}

void open(const std::string& summary, const std::string& id) {
  Common::xemacs(mailbox_of(summary), id);
}

}  // namespace

KindPtr<Source> Src() {
  return Fields::Make(Fields_lexyacc::Make(Nsmail_p::start, mailbox_of),
                      {.suffixes = {"msf"}, .content_of_path_ref = content, .open_ref = open});
}

}  // namespace velkaro::Nsmail
