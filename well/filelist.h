// The well that lists files, such as a playlist. Only contents of this form take part:
//     file [-k "key"]... "path"
#pragma once

#include <compare>
#include <functional>
#include <string>
#include <vector>

#include "common/contract/well.h"

namespace velkaro::Filelist {

struct Param {
  std::vector<std::string> suffixes;
  std::function<std::string()> header;
  std::function<std::string()> footer;
  std::function<std::string(const std::string& path)> item;

  // The order of the files. It is given each one's last key, or else its path, followed by its
  // path.
  std::function<std::weak_ordering(const std::string&, const std::string&)> file_compare;
  std::function<void(const std::string& path)> cmd_open;

  // A path with one of these characters would break the list. It is reported and left out.
  std::string forbidden;
};

KindPtr<Well> Make(Param param);

}  // namespace velkaro::Filelist
