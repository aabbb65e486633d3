/*
 * Checks the concepts mined from small tables: their extents, their descriptions and the objects
 * local to them. Random tables are compared with a brute-force closure under intersection, fixed
 * ones with exact text, including the trace written on standard output. Reading output() empties
 * it, so a check sees what was written since the one before.
 */
#include <random>
#include <set>

#include "common/mining/concept_walks.h"
#include "tests/common/mining/mining_fixture.h"
#include "tests/support/errors.h"

namespace velkaro::Mining {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::UnorderedElementsAreArray;

class Concepts : public MiningFixture {
 protected:
  // Such as "Light Wings: 1 2 3, locally 1 2".
  static Texts shown(const std::vector<ConceptItem>& items) {
    Texts texts;
    for (const auto& [extent, descr, locals] : items) {
      std::string& text = texts.emplace_back(sorted(descr) + ":");
      for (const ObjectId o : extent.elements()) text += " " + std::to_string(o);
      if (!locals.is_empty()) text += ", locally";
      for (const ObjectId o : locals.elements()) text += " " + std::to_string(o);
    }
    return texts;
  }

  // Every intersection of the query with some of the features that has enough objects.
  std::set<Ext> brute_force(const Texts& features, int supp_min) {
    std::set<Ext> extents = {context.extent()};
    for (const std::string& f : features) {
      const Ext holders = context.objects(f);
      // The loop runs over a copy, since extents grows inside it. Dropping a set that is too small
      // loses no large one, because further intersections can only shrink it.
      for (const Ext& e : std::set(extents)) {
        if (e.inter(holders).cardinal() >= supp_min) extents.insert(e.inter(holders));
      }
    }
    return extents;
  }
};

TEST_F(Concepts, AreAllIntersectionsOfIndependentFeatures) {
  const Texts terms = {"A", "B", "C", "D", "E", "F"};
  std::mt19937 random(1);
  for (int round = 0; round < 60; ++round) {
    context.init();
    for (int row = 0; row < 12; ++row) {
      // Thing keeps a row from being empty when none of the six letters is drawn.
      Texts some = {"Thing"};
      // The generator is used directly and with a fixed seed, so the tables do not depend on how a
      // library implements its distributions.
      std::ranges::copy_if(terms, std::back_inserter(some), [&](auto&) { return random() % 2; });
      context.add(join(some, ", "));
    }
    context.go_to(round % 2 == 0 ? "all" : "A or not B");
    const int supp_min = round % 3;

    const std::vector<ConceptItem> items = context.concepts(supp_min);
    std::vector<Ext> extents;
    for (const auto& [extent, descr, locals] : items) {
      extents.push_back(extent);
      EXPECT_EQ(context.objects(join(texts_of(descr), " and ")).inter(context.extent()), extent);
      // An object is local when no strictly smaller concept within this one has it.
      Ext uncovered = extent;
      for (const ConceptItem& other : items) {
        if (other.extent != extent && other.extent.subset(extent)) {
          uncovered = uncovered.diff(other.extent);
        }
      }
      EXPECT_EQ(locals, uncovered);
    }
    EXPECT_THAT(extents, UnorderedElementsAreArray(brute_force(terms, supp_min))) << round;
  }
}

TEST_F(Concepts, ALoneIncrementGivesWayToThoseBelowIt) {
  context.init();
  for (const char* row : {"Cat", "Dog", "Animal", "*"}) context.add(row);
  context.add_axiom(nullptr, feature("Cat"), feature("Animal"));
  context.add_axiom(nullptr, feature("Dog"), feature("Animal"));
  // Animal, the lone increment of ?, is passed over for Dog and Cat, so no concept shows object 3
  // as local. Once a Stone stands beside it, Animal is no longer alone and appears.
  EXPECT_THAT(shown(context.concepts(1)),
              ElementsAre("?: 1 2 3 4, locally 4", "Dog: 2, locally 2", "Cat: 1, locally 1"));

  context.add("Stone");
  EXPECT_THAT(shown(context.concepts(1)), testing::Contains("Animal: 1 2 3, locally 3"));
}

TEST_F(Concepts, FollowTheQueryTheViewAndWhatIsShown) {
  context.go_to("Wings");
  context.look_at("compl @Flies");
  context.del_feature(feature("Night"));
  EXPECT_THAT(shown(context.concepts(1)),
              ElementsAre("Wings: 1 2 3 4 5, locally 4 5", "Light Wings: 1 2 3, locally 1 2 3"));
  EXPECT_EQ(output(), "5<3<>>");
}

TEST_F(Concepts, AroundAnObjectUseOnlyItsFeatures) {
  // Object 5 has Wings and Night, and is itself left out of the extents. Both features together
  // leave object 3 alone, below the minimum of 2, so there is no such concept.
  EXPECT_THAT(shown(context.assocs(2, 5)),
              ElementsAre("Night: 3 7 8, locally 3 7 8", "Wings: 1 2 3 4, locally 1 2 3 4",
                          ": 1 2 3 4 6 7 8, locally 6"));
  EXPECT_EQ(output(), "fold_concepts: number of features is 3\n7<4<>3<>>");
  for (const ObjectId unknown : {0, 9}) {
    EXPECT_EQ(error_of([&] { context.assocs(1, unknown); }), "Node.pred_of_obj: invalid oid.");
  }
}

TEST_F(Concepts, APathMayBeAsLongAsThereAreObjects) {
  constexpr int objects = 200'000;
  std::size_t longest = 0;
  const auto without_last = [&](const Ext& e, const Nss& path) {
    longest = path.size();
    if (e.is_empty()) return std::vector<Increment>();
    // Taking off the highest object gives a chain of 200,000 steps; a walk that called itself for
    // each would need as many stack frames.
    return std::vector<Increment>{{0, e.diff({e.runs().back().high}), {}, {}}};
  };
  detail::walk_once(Ext::of_runs({{1, objects}}), {}, without_last);
  EXPECT_EQ(longest, objects);
}

TEST_F(Concepts, TheLatticeCanBeCountedAndPrinted) {
  // The sum adds up the extents of ?, Wings, Light, Flies and Night.
  EXPECT_THAT(context.get_stat(), FieldsAre(8, 5, 4, 8 + 5 + 5 + 3 + 4, testing::Gt(0)));

  context.init();
  context.add("Cat");
  context.add("Animal");
  context.add_axiom(nullptr, feature("Cat"), feature("Animal"));
  context.print_nodes();
  EXPECT_EQ(output(), "1 ? 2,1, 3 \n3 Animal 2,1, 2 \n2 Cat 1, \n");
  context.print_node(feature("Animal"));
  // New had no node yet; asking for it makes one with the next id and an empty extent.
  context.print_node(feature("New"));
  EXPECT_EQ(output(), "id = 3\next = 2, 1, \n-> ?\n<- Cat\nid = 4\next = \n-> ?\n");
}

}  // namespace
}  // namespace velkaro::Mining
