/*
 * Writes JPEG files into a scratch directory and checks the size of what the cache returns for
 * them, and that a kept picture outlives a change of its file.
 */
#include "interface/window/thumbnail_cache.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace velkaro::Gui {
namespace {

using Size = std::pair<int, int>;

void write_jpeg(const std::string& path, Size size) {
  const Owned<GdkPixbuf> image(
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size.first, size.second));
  gdk_pixbuf_fill(image.get(), 0x336699ff);
  ASSERT_TRUE(gdk_pixbuf_save(image.get(), path.c_str(), "jpeg", nullptr, nullptr));
}

Size size_of(GdkPixbuf* picture) {
  return {gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture)};
}

TEST(ThumbnailCache, ReducesByAWholeFactor) {
  const ScratchDirectory scratch;
  // The sizes fit a factor of the longer side divided by 100, rounded down: 199 gives 1, 201 gives
  // 2 and so 100 by 25. A side that would fall to 0, as 5 / 10 does, stays 1.
  const std::vector<std::pair<Size, Size>> cases = {
      {{30, 20}, {30, 20}},   {{100, 100}, {100, 100}}, {{150, 199}, {150, 199}},
      {{201, 50}, {100, 25}}, {{250, 120}, {125, 60}},  {{1000, 5}, {100, 1}},
  };
  for (const auto& [image, thumbnail] : cases) {
    write_jpeg(scratch / "image.jpg", image);
    // Each case needs a new cache: the path is the same, and a kept picture would hide the new
    // file.
    EXPECT_EQ(size_of(ThumbnailCache().thumbnail(scratch / "image.jpg")), thumbnail);
  }
}

TEST(ThumbnailCache, KeepsPicturesButNotFailures) {
  const ScratchDirectory scratch;
  const std::string path = scratch / "image.jpg";
  ThumbnailCache cache;
  EXPECT_EQ(cache.thumbnail(path), nullptr);
  EXPECT_EQ(cache.thumbnail(scratch.write("image.jpg", "not an image")), nullptr);

  for (const std::string& name : scratch.special_files(".jpg")) {
    EXPECT_EQ(cache.thumbnail(scratch / name), nullptr) << name;
  }

  write_jpeg(path, {40, 30});
  EXPECT_EQ(size_of(cache.thumbnail(path)), Size(40, 30));
  write_jpeg(path, {10, 10});
  EXPECT_EQ(size_of(cache.thumbnail(path)), Size(40, 30));
}

}  // namespace
}  // namespace velkaro::Gui
