#pragma once

#include <string>
#include <unordered_map>

#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// Small pictures of image files. Each is made once and kept, even if its file changes.
class ThumbnailCache {
 public:
  // The image, divided by the largest whole number that leaves its longer side 100 pixels. Null if
  // the file cannot be read as an image.
  GdkPixbuf* thumbnail(const std::string& path);

 private:
  std::unordered_map<std::string, Owned<GdkPixbuf>> pictures_;
};

}  // namespace velkaro::Gui
