// The source of a directory. It has no objects: it announces its entries as sources of their own,
// each once, so a tree is walked one directory at a time.
#pragma once

#include <functional>
#include <string>

#include "common/contract/source.h"

namespace velkaro::Dir {

struct Param {
  // Whether to announce the entry with this full path. A symbolic link that leads back to the
  // directory, or to one above it, is left out in any case.
  std::function<bool(const std::string& path)> filter;
  std::function<void(const std::string& path)> cmd_open;
};

KindPtr<Source> Make(Param param);

}  // namespace velkaro::Dir
