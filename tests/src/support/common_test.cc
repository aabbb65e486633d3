/*
 * Checks small helpers on short inputs worked out by hand: partial functions, folds, files, weak
 * references, call counts, exact chances and characters in UTF-8. Many folds append decimal digits
 * to a number, so the result shows the order of the calls as well as their arguments. File cases
 * work in a scratch directory of their own.
 */
#include "src/support/common.h"

#include <gmock/gmock.h>

#include <sstream>

#include "src/support/combinatorics.h"
#include "src/support/profile.h"
#include "src/support/text.h"
#include "src/support/weak_registry.h"
#include "tests/support/scratch_directory.h"

namespace velkaro::Common {
namespace {

using testing::ElementsAre;
using testing::Pointee;
using Numbers = std::vector<int>;

// Odd numbers have no result, so this serves as the partial function in the cases below.
std::optional<int> half(int n) { return n % 2 == 0 ? std::optional(n / 2) : std::nullopt; }

TEST(Common, PartialFunctions) {
  EXPECT_THAT(mapfilter(half, Numbers{1, 8, 3, 2}), ElementsAre(4, 1));
  EXPECT_THAT(filter<int>({1, std::nullopt, 0}), ElementsAre(1, 0));
  EXPECT_EQ(mapfind(half, Numbers{1, 8, 2}), 4);
  EXPECT_THROW(mapfind(half, Numbers{1}), NotFound);
  // Goes on while there is a result, 40, 20, 10, 5, and returns the last value, for which there is
  // none.
  EXPECT_EQ(fold_while(half, 40), 5);
}

TEST(Common, FoldsGoInTheirOrder) {
  const auto digit = [](int i, int number) { return 10 * number + i; };
  EXPECT_EQ(fold_for(digit, 1, 3, 9), 9123);
  // An upward range from 3 to 1 is empty, so the starting value comes back.
  EXPECT_EQ(fold_for(digit, 3, 1, 9), 9);
  EXPECT_EQ(fold_for_down(digit, 3, 1, 9), 9321);

  // Appends x and then y. The pairs below arrive as (2,3), (1,3), (1,2), giving 23, 2313 and
  // 231312.
  const auto pair = [&](int x, int y, int number) { return digit(y, digit(x, number)); };
  EXPECT_EQ(fold_pair(pair, Numbers{1, 2, 3}, 0), 23'13'12);

  std::istringstream lines("a\n\nb");
  const auto line = [](const std::string& all, const std::string& next) {
    return all + next + "|";
  };
  // The blank line counts as a line, and so does the last one, which has no newline.
  EXPECT_EQ(fold_in_channel(line, std::string(), lines), "a||b|");
}

TEST(Common, InsertAndScramble) {
  EXPECT_THAT(insert(std::less(), 2, {1, 3}), ElementsAre(1, 2, 3));
  EXPECT_THAT(insert(std::less(), 4, {1, 3}), ElementsAre(1, 3, 4));
  const Numbers sorted = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Numbers scrambled = scrambles(sorted, 5);
  EXPECT_NE(scrambled, sorted);
  EXPECT_THAT(scrambled, testing::UnorderedElementsAreArray(sorted));
}

TEST(Common, StreamMapReadsOnlyAsFarAsItIsRead) {
  int read = 0;
  auto negated =
      stream_map(std::negate(), [&] { return read < 2 ? std::optional(++read) : std::nullopt; });
  EXPECT_EQ(negated(), -1);
  // One result has been asked for, so one item has been read; reading ahead would make this 2.
  EXPECT_EQ(read, 1);
  EXPECT_EQ(negated(), -2);
  EXPECT_EQ(negated(), std::nullopt);
}

TEST(Common, Files) {
  const ScratchDirectory dir;
  const std::string text = "ab\r\ncd\n\re";
  const std::string path = dir.write("a", text);
  // Newlines go, along with a carriage return just before one. The one after the last newline
  // stays.
  EXPECT_EQ(string_of_file(path), "abcd\re");
  // The target starts out longer than the source, so a copy that did not cut it short would leave
  // a tail.
  file_copy(path, dir.write("b", "something longer than the text"));
  EXPECT_EQ(dir.read("b"), text);
  // Source and target are one file under two spellings; emptying the target before reading would
  // lose the text.
  file_copy(path, dir / "./a");
  EXPECT_EQ(dir.read("a"), text);
}

TEST(Common, WeakRegistryReusesSlotsAndGrowsByTen) {
  auto one = std::make_shared<int>(1);
  const auto two = std::make_shared<int>(2);
  const auto three = std::make_shared<int>(3);
  WeakRegistry<int> registry = {one, two};
  one.reset();
  weak_add(registry, three);
  EXPECT_THAT(list_of_weak(registry), ElementsAre(Pointee(2), Pointee(3)));
  EXPECT_EQ(weak_get_index(registry), 2);
  // The two first slots and ten more.
  EXPECT_EQ(registry.size(), 12);
}

TEST(Common, ProfileCountsTheCallsThatSucceed) {
  EXPECT_EQ(prof<"test">([] { return 7; }), 7);
  prof<"test">([] {});
  EXPECT_THROW(prof<"test">([] { throw Failure("no"); }), Failure);
  // The call that returned a number and the one that returned nothing count; the one that threw
  // does not.
  EXPECT_EQ(profiling_table()["test"].calls, 2);
}

TEST(Common, Combinatorics) {
  // The number chosen comes first and the number to choose from second.
  EXPECT_EQ(comb(2, 4), 6);
  EXPECT_EQ(comb(0, 0), 1);
  EXPECT_EQ(comb(5, 3), 0);
  EXPECT_EQ(comb(-1, 3), 0);
  EXPECT_EQ(comb(0, -1), 0);
  // This has 30 digits, far beyond 64 bits, so the result must be a big integer.
  EXPECT_EQ(comb(50, 100).get_str(), "100891344545564193334812497256");
  // From 2 marked and 3 unmarked items.
  EXPECT_EQ(chance_eq_num({2, 5}, {1, 2}), mpq_class(3, 5));
  EXPECT_EQ(chance_ge_num({2, 5}, {2, 3}), mpq_class(1, 10) + mpq_class(3, 10));
  // Of the 10 ways to draw two items from five, one takes both marked ones.
  EXPECT_DOUBLE_EQ(chance_eq({2, 5}, {2, 2}), 0.1);
  EXPECT_EQ(chance_ge({2, 5}, {3, 3}), 0);
}

TEST(Text, TheCharactersAtTheEndsAreWholeSequences) {
  // A sequence of several bytes is one character. Where the bytes form no whole sequence, as in
  // the last two rows, a single byte is taken instead.
  const struct {
    std::string_view text, first, last;
  } cases[] = {{"", "", ""},
               {"ab", "a", "b"},
               {"Été", "É", "é"},
               {"€x𝄞", "€", "𝄞"},
               {"\xc9t\xe9", "\xc9", "\xe9"},
               {"\xe2\x82", "\xe2", "\x82"}};
  for (const auto& [text, first, last] : cases) {
    EXPECT_EQ(first_character(text), first);
    EXPECT_EQ(last_character(text), last);
  }
}

}  // namespace
}  // namespace velkaro::Common
