/*
 * Checks a set of integers against four-bit masks, where the set operations become bit operations.
 * The 16 by 16 pairs cover every pair of subsets of 0 to 3. Further cases fix the order of
 * elements, greatest first, and the operations on lists of sets.
 */
#include "src/sets/lset.h"

#include <gmock/gmock.h>

#include "tests/support/errors.h"

namespace velkaro {
namespace {

using Set = LSet<int>;

// The positions of the bits that are set.
Set set_of(unsigned bits) {
  Set set = Set::empty();
  // The elements go in out of order and 2 comes twice, so add must sort them and ignore a repeat.
  for (const int x : {2, 0, 3, 1, 2}) {
    if ((bits >> x & 1U) != 0) set.add(x);
  }
  return set;
}

Inclusion inclusion(unsigned a, unsigned b) {
  if (a == b) return Inclusion::equal;
  // If b adds no bit to a, then a holds it: for 3 and 1 the union is 3, a superset.
  return (a | b) == a ? Inclusion::superset : (a | b) == b ? Inclusion::subset : Inclusion::neither;
}

TEST(LSet, AgreesWithBitMasks) {
  for (unsigned a = 0; a < 16; ++a) {
    for (unsigned b = 0; b < 16; ++b) {
      SCOPED_TRACE(testing::Message() << a << " and " << b);
      const Set x = set_of(a);
      const Set y = set_of(b);
      EXPECT_EQ(x.union_(y), set_of(a | b));
      EXPECT_EQ(x.inter(y), set_of(a & b));
      EXPECT_EQ(x.subtract(y), set_of(a & ~b));
      EXPECT_EQ(x.comp(y), inclusion(a, b));
      // The greatest element decides first, just as the highest bit does: {1, 0} is 3 and comes
      // before {2}, which is 4.
      EXPECT_EQ(x < y, a < b);

      Set flipped = x;
      for (const int element : y) flipped.flip(element);
      EXPECT_EQ(flipped, set_of(a ^ b));
      Set rest = x;
      rest.remove_all(y);
      EXPECT_EQ(rest, set_of(a & ~b));
    }
  }
}

TEST(LSet, IsReadFromTheGreatestElementDown) {
  EXPECT_THAT(Set::of_list({1, 3, 2, 3}), testing::ElementsAre(3, 2, 1));
  // A greater element sorts before a smaller one, hence the negative result for 3 and 2.
  EXPECT_TRUE(Set::compare(3, 2) < 0);

  using Calls = std::vector<std::pair<Membership, int>>;
  const auto note = [](Calls calls, Membership membership, int x) {
    calls.emplace_back(membership, x);
    return calls;
  };
  EXPECT_EQ(
      Set({3, 1}).fold(note, Calls(), {2, 1}),
      (Calls{{Membership::first_only, 3}, {Membership::second_only, 2}, {Membership::both, 1}}));
}

TEST(LSet, ListsOfSets) {
  const std::vector<Set> sets = {{1, 2}, {2, 3}, {2}};
  EXPECT_EQ(Set::union_r(sets), Set({1, 2, 3}));
  EXPECT_EQ(Set::inter_r(sets), Set::singleton(2));
  EXPECT_EQ(Set({3, 4}).subtract_r(sets), Set::singleton(4));
  // Intersecting no sets has no answer here and throws, with the message as part of what is
  // checked.
  EXPECT_EQ(error_of<InvalidArgument>([] { Set::inter_r({}); }), "inter_r : empty list of sets");
}

}  // namespace
}  // namespace velkaro
