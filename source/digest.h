#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkaro {

// The MD5 digest of a text.
struct Digest {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  // Takes no memory but its stack, so it cannot fail.
  static Digest of(std::string_view text);

  // Its first eight hexadecimal digits.
  std::string abbreviation() const;

  auto operator<=>(const Digest&) const = default;
};

}  // namespace velkaro
