#include "source/digest.h"

#include <glib.h>

#include <array>
#include <memory>

namespace velkaro {

Digest Digest::of(std::string_view text) {
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> md5(g_checksum_new(G_CHECKSUM_MD5),
                                                                   g_checksum_free);
  g_checksum_update(md5.get(), reinterpret_cast<const guchar*>(text.data()), std::ssize(text));
  std::array<guint64, 2> halves{};
  gsize size = sizeof halves;
  g_checksum_get_digest(md5.get(), reinterpret_cast<guint8*>(halves.data()), &size);
  return {GUINT64_FROM_BE(halves[0]), GUINT64_FROM_BE(halves[1])};
}

std::string Digest::abbreviation() const {
  std::string digits;
  for (int shift = 60; shift >= 32; shift -= 4) digits += "0123456789abcdef"[(high >> shift) & 15];
  return digits;
}

}  // namespace velkaro
