// The source of one plain file: one object, with the empty ref, described by the file's path.
#pragma once

#include <functional>
#include <string>

#include "common/contract/source.h"

namespace velkaro::File {

struct Param {
  std::function<Preview(const std::string& path)> preview;
  std::function<void(const std::string& path)> cmd_open;
};

// The kind takes every location.
KindPtr<Source> Make(Param param);

}  // namespace velkaro::File
