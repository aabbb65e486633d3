// The well that writes a BibTeX file. Only the contents of BibTeX entries take part. Each is read
// again from its own file and written in one layout, with its authors abbreviated, in the order of
// the keys. An entry that is no longer there is reported and left out.
#pragma once

#include <functional>
#include <string>

#include "common/contract/well.h"

namespace velkaro::Wbibtex {

struct Param {
  std::function<void(const std::string& path)> cmd_open;
};

KindPtr<Well> Make(Param param);

}  // namespace velkaro::Wbibtex
