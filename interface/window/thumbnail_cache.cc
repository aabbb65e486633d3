#include "interface/window/thumbnail_cache.h"

#include <algorithm>
#include <array>

#include "src/platform/files.h"

namespace velkaro::Gui {
namespace {

constexpr int thumbnail_size = 100;

// Asking the loader for the final size spares it decoding all of a photograph.
void reduce(GdkPixbufLoader* loader, int width, int height, gpointer /*unused*/) {
  const int divisor = std::max({thumbnail_size, width, height}) / thumbnail_size;
  gdk_pixbuf_loader_set_size(loader, std::max(1, width / divisor), std::max(1, height / divisor));
}

// The picture is read from the descriptor that was checked to be a regular file's: a pipe would
// keep the window waiting for a writer.
Owned<GdkPixbuf> load_reduced(InputFile& file) {
  const Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(reduce), nullptr);
  std::array<char, 1 << 16> buffer{};
  bool readable = true;
  while (readable) {
    const std::size_t count = file.read(buffer);
    if (count == 0) break;
    readable = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(buffer.data()),
                                       count, nullptr) != FALSE;
  }
  // Closing is needed even after a failure, and says whether the picture is whole.
  readable = gdk_pixbuf_loader_close(loader.get(), nullptr) != FALSE && readable;
  GdkPixbuf* const picture = readable ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  return Owned<GdkPixbuf>(picture != nullptr ? GDK_PIXBUF(g_object_ref(picture)) : nullptr);
}

Owned<GdkPixbuf> load_reduced(const std::string& path) {
  try {
    InputFile file(path, InputFile::Kind::regular);
    return load_reduced(file);
  } catch (const SystemError&) {
    return nullptr;
  }
}

}  // namespace

GdkPixbuf* ThumbnailCache::thumbnail(const std::string& path) {
  if (const auto known = pictures_.find(path); known != pictures_.end()) return known->second.get();
  Owned<GdkPixbuf> picture = load_reduced(path);
  return picture ? pictures_.emplace(path, std::move(picture)).first->second.get() : nullptr;
}

}  // namespace velkaro::Gui
