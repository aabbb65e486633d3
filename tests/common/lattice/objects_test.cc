/*
 * Tests how objects and rules come and go in a lattice, then holds add_obj against a plain model
 * of it. The seeded run fills a fresh lattice and records its nodes after each step, once placing
 * with add_obj and once with place_plainly. Both runs draw from the same seed, so the two records
 * must match text for text.
 */
#include "common/lattice/objects.h"

#include "common/lattice/prop.h"
#include "common/lattice/rules.h"
#include "common/lattice/views.h"
#include "tests/common/lattice/lattice_fixture.h"
#include "tests/support/random_features.h"

namespace velkaro::Node {
namespace {

using Objects = LatticeFixture;

TEST_F(Objects, AreKnownFromAddingToRemoving) {
  const ObjectId o = add("B, A, B");
  EXPECT_EQ(names(get_obj(lattice, o)), "B, A, B");
  // The count goes up once per mention, not once per object: B stands twice in "B, A, B", so one
  // object makes it 2.
  EXPECT_EQ(node("B").obj, 2);

  remove_obj(lattice, o);
  EXPECT_EQ(node("B").obj, 0);
  EXPECT_FALSE(Oid::valid(o));
  // An unchanged max_id shows that the refused move made no node for its new description.
  const NodeId next = max_id(lattice);
  EXPECT_THROW(get_obj(lattice, o), Invalid_obj);
  EXPECT_THROW(move_obj(lattice, o, descr("C")), Invalid_obj);
  EXPECT_THROW(remove_obj(lattice, o), Invalid_obj);
  EXPECT_EQ(max_id(lattice), next);
}

TEST_F(Objects, EqualRulesAreStillTwoRules) {
  const Update fired = update::Update_well{"w"};
  const auto one = add_rule(lattice, Prop::Not(leaf("A")), fired, std::nullopt);
  add_rule(lattice, Prop::Not(leaf("A")), fired, std::nullopt);
  del_rule(lattice, *one);
  // Deleting the same rule again must not take its equal twin. The empty description has no A, so
  // the one rule left fires exactly once.
  del_rule(lattice, *one);
  EXPECT_EQ(add_obj(lattice, Oid::alloc(), {}), Updates{fired});
}

TEST_F(Objects, AQueryOfAnotherLatticeIsRefused) {
  const Prop query = leaf("A");
  const auto other = init(Gneb::feat()).install();
  EXPECT_THROW(prop_extent(*other, query), Failure);
  EXPECT_THROW(add_rule(*other, query, std::nullopt, std::nullopt), Failure);
}

// What add_obj does to the nodes, without any of its shortcuts.
void place_plainly(Lattice& lattice, const Descr& d) {
  for (const auto& [shown, f] : lattice.log.features_descr(d)) {
    const Placed placed = alloc(lattice, f);
    // Only a new node is shown here, so an implied feature whose node was hidden earlier stays
    // hidden.
    if (placed.is_new && shown) view_add(lattice, *lattice.features_view, placed.id);
  }
  NodeList nodes;
  for (const Feature& f : d) nodes.push_back(of_formula(lattice, f));
  for (const NodeId id : nodes) {
    view_add(lattice, *lattice.features_view, id);
    ++lattice[id].obj;
  }
}

// The nodes after each step of a random run, in the order of creation. The descriptions repeat,
// between all that could make a remembered result wrong: relabelling, freeing, hiding and axioms.
Texts nodes_during_run(unsigned seed, const auto& place) {
  RandomFeatures random(seed);
  const auto lattice = init(Gneb::feat()).install();
  Features pool = descr(R"(file is "/Ab/c.PDF", file is "/ab/d.pdf", file is "/AB/e.Pdf")");
  Texts record;
  for (int step = 0; step < 300; ++step) {
    const NodeId some_node = top_node + random.below(max_id(*lattice) - top_node);
    const std::size_t dice = random.below(20);
    if (dice < 3) pool.push_back(random.below(4) == 0 ? random.typed() : random.value());
    if (dice == 3) of_formula(*lattice, random.typed());
    if (dice == 4 || dice == 5) free(*lattice, some_node);
    if (dice == 6) del_features(*lattice, some_node);
    if (dice == 7) {
      // Drawn in a statement of its own because the order in which arguments are evaluated is
      // unspecified.
      const Feature premise = feature(random.term());
      axiom(*lattice, premise, feature(random.term()));
    }
    // Braces evaluate from left to right, and both draws may pick the same feature.
    place(*lattice, Descr{random.one_of(pool), random.one_of(pool)});

    std::string& state = record.emplace_back();
    for (NodeId id = top_node; id < max_id(*lattice); ++id) {
      state += (is_shown(*lattice, id) ? "\n+ " : "\n- ") + text_of((*lattice)[id].f);
    }
  }
  return record;
}

TEST(AddObj, NumbersLabelsAndShowsNodesAsIfItPlacedEveryImpliedFeature) {
  const auto add = [](Lattice& lattice, const Descr& d) { add_obj(lattice, Oid::alloc(), d); };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const Texts actual = nodes_during_run(seed, add);
    const Texts expected = nodes_during_run(seed, place_plainly);
    for (std::size_t step = 0; step < expected.size(); ++step) {
      // Stops at the first difference, as later steps build on it.
      ASSERT_EQ(actual[step], expected[step]) << "seed " << seed << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace velkaro::Node
