/*
 * Finds the character at either end of a byte string from the leading one bits of its bytes; the
 * search at the back relies on the one at the front.
 */
#include "src/support/text.h"

#include <algorithm>
#include <bit>

namespace velkaro {
namespace {

constexpr std::size_t longest_sequence = 4;

// In UTF-8 this is 1 for a continuation byte, and the length of the sequence for a leading byte.
std::size_t leading_ones(char c) { return std::countl_one(static_cast<unsigned char>(c)); }

bool is_continuation(char c) { return leading_ones(c) == 1; }

}  // namespace

std::string lower_case(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), to_lower);
  return lowered;
}

std::string_view first_character(std::string_view text) {
  const std::size_t length = text.empty() ? 0 : leading_ones(text.front());
  // C3 A9 has two leading ones and then a continuation byte, so both are taken; C3 41 gives C3
  // alone.
  const bool is_sequence = length >= 2 && length <= std::min(longest_sequence, text.size()) &&
                           std::ranges::all_of(text.substr(1, length - 1), is_continuation);
  return text.substr(0, is_sequence ? length : 1);
}

std::string_view last_character(std::string_view text) {
  // A length of 1 always matches, so longer tails are tried first: 61 C3 A9 fails at 3, where the
  // first character is 61 alone, and succeeds at 2.
  for (std::size_t length = std::min(longest_sequence, text.size()); length > 0; --length) {
    const std::string_view tail = text.substr(text.size() - length);
    if (first_character(tail).size() == length) return tail;
  }
  return {};
}

}  // namespace velkaro
