#pragma once

#include <optional>

#include "source/mail/lexer.h"
#include "source/record_file.h"

namespace velkaro::Nsmail_p {

// The message whose first line has just been skipped, known by its first Message-ID and described
// by its date, time, addresses, subject and length. A header that cannot be read gives no field.
// Nothing if the file or the message ends before its headers do.
std::optional<RecordPart> start(Nsmail_l::Buffer& buffer);

}  // namespace velkaro::Nsmail_p
