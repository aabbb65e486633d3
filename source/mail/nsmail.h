// Mailboxes as sources: each message is an object. The location is the mail client's summary file,
// such as Inbox.msf, and the messages are read from the file Inbox beside it.
#pragma once

#include "common/contract/source.h"

namespace velkaro::Nsmail {

KindPtr<Source> Src();

}  // namespace velkaro::Nsmail
