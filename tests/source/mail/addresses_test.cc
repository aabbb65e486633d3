#include "source/mail/addresses.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

// A header of a megabyte is read in a small part of a second. A reader that looks ahead to the end
// of the header from each quote, bracket or parenthesis takes minutes on some of these, and the
// bound lies between the two, far from both.
TEST(Addresses, AreReadInTimeLinearInTheLengthOfTheHeader) {
  constexpr int megabyte = 1 << 20;
  std::string many;
  for (int i = 0; i < 50'000; ++i) many += "Name " + std::to_string(i) + " <u@h.test>,\n\t";
  const std::pair<std::string, std::size_t> cases[] = {
      {repeated("\"\\", megabyte / 2), 0},
      {repeated("<@", megabyte / 2), 0},
      {repeated("(", megabyte), 0},
      {repeated("(a", megabyte / 4) + repeated(")", megabyte / 4), 0},
      {repeated("\"", megabyte), 0},
      {"<" + repeated("@a,", megabyte / 3), 0},
      {repeated("a:", megabyte / 2), 0},
      {many, 50'000},
      {"Doe, " + many, 50'001},
  };
  for (const auto& [header, count] : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Nsmail_p::addresses(header).size(), count) << header.substr(0, 10);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken.count(), 3.0) << header.substr(0, 10);
  }
}

}  // namespace
}  // namespace velkaro
