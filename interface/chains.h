// The kinds of sources and wells that the application knows, and the outside programs that open
// their files. Both chains live as long as the process. Their order is part of the context file's
// format.
#pragma once

#include "common/contract/source.h"
#include "common/contract/well.h"

namespace velkaro::Gneb {

// A location is tried as a BibTeX file, a bookmarks page, a mailbox, an MP3 file and a directory.
// What is none of these is a plain file.
KindPtr<Source> sources();

// A location is tried as a BibTeX file, an image collection and a playlist.
KindPtr<Well> wells();

}  // namespace velkaro::Gneb
