#include "interface/window/thumbnail_cache.h"

#include <algorithm>

#include "src/platform/files.h"

namespace velkaro::Gui {
namespace {

constexpr int thumbnail_size = 100;

// Asking the loader for the final size spares it decoding all of a photograph. A picture that is a
// pipe would keep the window waiting for a writer.
Owned<GdkPixbuf> load_reduced(const std::string& path) {
  if (special_file_kind(path)) return nullptr;
  int width = 0;
  int height = 0;
  if (gdk_pixbuf_get_file_info(path.c_str(), &width, &height) == nullptr) return nullptr;
  const int divisor = std::max({thumbnail_size, width, height}) / thumbnail_size;
  return Owned<GdkPixbuf>(gdk_pixbuf_new_from_file_at_scale(
      path.c_str(), std::max(1, width / divisor), std::max(1, height / divisor), FALSE, nullptr));
}

}  // namespace

GdkPixbuf* ThumbnailCache::thumbnail(const std::string& path) {
  if (const auto known = pictures_.find(path); known != pictures_.end()) return known->second.get();
  Owned<GdkPixbuf> picture = load_reduced(path);
  return picture ? pictures_.emplace(path, std::move(picture)).first->second.get() : nullptr;
}

}  // namespace velkaro::Gui
