/*
 * Checks how a path of steps through the lattice is turned into a description, into groups of
 * features and into short conjunctions. Nodes are made from text on a lattice that is fresh for
 * each test, with the real logic deciding which feature implies another.
 */
#include "common/mining/paths.h"

#include <gmock/gmock.h>

#include "common/lattice/objects.h"
#include "common/lattice/persistence.h"
#include "common/lattice/placement.h"
#include "tests/support/real_logic.h"

namespace velkaro::Mining {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Paths : public testing::Test {
 protected:
  NodeId node(const std::string& text) { return Node::of_formula(*lattice, feature(text)); }

  // The features are read before the group is made, so that their reading follows no member that
  // owns memory.
  static Equivalents group(Ext objects, const std::string& features) {
    Features read = descr(features);
    return {std::move(objects), std::move(read)};
  }

  const std::unique_ptr<Lattice> lattice = Node::init(Gneb::feat()).install();
};

TEST_F(Paths, AreDescribedFromTheFirstStepOnWithoutRedundancy) {
  // The newest step stands first in a path. Read from the back, it gives A and year in 1990 ..
  // 2000, which is dropped because year = 1999 implies it.
  const Nss path = {{node("year = 1999"), node("B")}, {node("A"), node("year in 1990 .. 2000")}};
  EXPECT_EQ(int_of_nss(*lattice, path), descr("A, year = 1999, B"));
}

TEST_F(Paths, AStepJoinsReplacesOrLeavesTheGroups) {
  const Equivalents older = group({1, 2, 3}, "A");
  const Equivalents newer = group({3, 4}, "B");
  const auto refined = [&](const Ext& c, const Ext& d) {
    return refine_eqs(*lattice, {newer, older}, {{c, node("C")}, {d, node("D")}});
  };
  EXPECT_EQ(refined({5}, {1, 4}), (Eqs{group({1, 4, 5}, "C, D"), newer, older}));
  // {1, 2} lies inside the group of A, which gives way to C; {4} lies inside that of B, which
  // stays, and D leaves no trace.
  EXPECT_EQ(refined({1, 2}, {4}), (Eqs{group({1, 2}, "C"), newer}));
  EXPECT_EQ(refined({3}, {2}), (Eqs{group({3}, "C")}));
  EXPECT_EQ(refined({1}, {1, 2, 3}), (Eqs{newer, older}));
}

TEST_F(Paths, TheShortestConjunctionsAreFound) {
  for (const char* row : {"A, B, C, size = 5", "A, size = 1", "B, C, size = 9"}) {
    Node::add_obj(*lattice, Oid::alloc(), descr(row));
  }
  const auto shortest = [&](const Nss& path) {
    const auto objects = ExtentArray::ar_ext_l_from_ext(*lattice, {1, 2, 3});
    std::vector<Descr> found;
    for (const Formula& f : max_of_nss(*lattice, objects, 1, path)) {
      found.push_back(lattice->log.to_descr(f));
    }
    return found;
  };
  // A holds for 1 and 2, B and C for 1 and 3, so a pair with A singles out object 1. B with C does
  // not, hence the empty result further down.
  EXPECT_THAT(shortest({{node("A")}, {node("B"), node("C")}}),
              ElementsAre(descr("B, A"), descr("C, A")));
  EXPECT_THAT(shortest({{node("A"), node("B"), node("size in 4 .. 6"), node("size = 5")}}),
              ElementsAre(descr("size = 5"), descr("size in 4 .. 6")));
  EXPECT_THAT(shortest({{node("B"), node("C")}}), IsEmpty());
}

}  // namespace
}  // namespace velkaro::Mining
