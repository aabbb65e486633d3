/*
 * Compares the suffix order of a text with one found by plainly sorting its suffixes, on chosen
 * texts and on random ones from a fixed seed.
 */
#include "src/support/suffixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace velkaro {
namespace {

std::vector<std::uint32_t> sorted_by_hand(std::string_view text) {
  std::vector<std::uint32_t> order(text.size());
  std::iota(order.begin(), order.end(), 0);
  // Each index stands for the suffix that starts there. Views compare bytes as unsigned, and a
  // suffix that begins another comes first: "banana" gives 5, 3, 1, 0, 4, 2.
  std::ranges::sort(order, {}, [&](std::uint32_t i) { return text.substr(i); });
  return order;
}

// Repeats, runs, bytes above 127 and zero bytes are where a doubling goes wrong.
TEST(Suffixes, SortedAsByHand) {
  std::mt19937 dice(7);
  std::vector<std::string> texts = {"",
                                    "a",
                                    "banana",
                                    "aaaaaaaaaaaaaaaaa",
                                    "abababababab",
                                    std::string("a\0b\0a\0", 6),
                                    "\xff\x80z\x01\xff\x80",
                                    "mississippi missouri"};
  for (int round = 0; round < 40; ++round) {
    std::string text(std::uniform_int_distribution<>(0, 300)(dice), ' ');
    // Two letters make many long repeats, while 256 bring in the whole range of bytes.
    const int letters = round % 2 == 0 ? 2 : 256;
    for (char& c : text)
      c = static_cast<char>(std::uniform_int_distribution<>(0, letters - 1)(dice));
    // Repeating the text makes suffixes that agree for up to hundreds of bytes before they differ.
    texts.push_back(text + text.substr(0, text.size() / 2) + text);
  }
  for (const std::string& text : texts) EXPECT_EQ(suffix_order(text), sorted_by_hand(text)) << text;
}

}  // namespace
}  // namespace velkaro
