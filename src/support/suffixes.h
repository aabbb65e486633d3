// The suffixes of a text in sorted order, for finding every place where a piece occurs without
// reading the whole text again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velkaro {

// The positions of the text, each once, in the order of the suffixes that start there: bytes
// compare unsigned, as std::string_view does, and a suffix comes before every longer one that it
// begins. It takes n log n steps whatever the text, and some 16 bytes for each byte of it while it
// works. Texts of 4 GB or more are refused with std::length_error.
std::vector<std::uint32_t> suffix_order(std::string_view text);

}  // namespace velkaro
