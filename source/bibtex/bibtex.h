// BibTeX files as sources: each entry is an object, known by its key.
#pragma once

#include "common/contract/source.h"

namespace velkaro::Bibtex {

// The content of an entry is: bibitem "path" "key". If earlier entries of the file have the same
// key, their number follows.
KindPtr<Source> Src();

}  // namespace velkaro::Bibtex
