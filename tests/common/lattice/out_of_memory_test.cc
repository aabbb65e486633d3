// Memory that runs out in the middle of a change to the lattice: at each of its allocations in
// turn, and then with every allocation after that one failing too, as when nothing is left. The
// change must leave the lattice as it was, which is the lattice built from scratch from the same
// objects, and the same change must then go through.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/lattice/axioms.h"
#include "common/lattice/objects.h"
#include "common/lattice/persistence.h"
#include "common/lattice/placement.h"
#include "common/lattice/rules.h"
#include "common/lattice/views.h"
#include "src/logic/term.h"
#include "src/support/undo.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/random_features.h"

namespace velkaro {
namespace {

const Feat& feat = Gneb::feat();

// A lattice with some objects, a rule and a view, which a change is made to.
struct World {
  World() {
    Oid::init();
    Term::init();
    RandomFeatures random(7);
    for (int i = 0; i < 30; ++i) {
      Descr d;
      for (std::size_t n = random.below(4) + 1; n > 0; --n) {
        d.push_back(random.below(5) == 0 ? random.typed() : random.value());
      }
      add(d);
    }
    rule_node = Node::of_formula(*lattice, feature("title"));
    Node::add_rule(*lattice, Prop({Leaf::below, lattice->ref(rule_node)}),
                   update::Move_obj{Oid::none, {Token::Int{1}}},
                   update::Move_obj{Oid::none, {Token::Int{2}}});
    view = Node::get_view(*lattice, Prop({Leaf::above, lattice->ref(top_node)}));
  }

  ObjectId add(const Descr& d) {
    const ObjectId o = Oid::alloc();
    Node::add_obj(*lattice, o, d);
    objects[o] = d;
    return o;
  }

  std::unique_ptr<Lattice> lattice = std::move(Node::init(feat).lattice);
  std::map<ObjectId, Descr> objects;
  NodeId rule_node = top_node;
  Node::View view;
};

// What the lattice means, whatever the numbers of its nodes: each node's feature, those above it,
// its objects, and whether it is shown.
std::vector<std::string> meaning(const Lattice& lattice) {
  std::vector<std::string> lines;
  for (const LatticeNode& n : lattice.nodes) {
    if (!n.linked) continue;
    std::string line = text_of(n.f) + (Node::is_shown(lattice, n.id) ? " shown" : "") + " <";
    std::vector<std::string> above;
    for (const NodeId s : n.sup) above.push_back(text_of(lattice[s].f));
    std::ranges::sort(above);
    for (const std::string& s : above) line += " " + s;
    line += " :";
    for (const ObjectId o : n.ext.elements()) line += " " + std::to_string(o);
    lines.push_back(std::move(line));
  }
  std::ranges::sort(lines);
  return lines;
}

// Whether each feature of those same objects, placed in a fresh lattice, has the same objects here.
// The lattice may hold more: nodes stay after their objects have gone.
void expect_same_extents(const Lattice& lattice, const std::map<ObjectId, Descr>& objects) {
  const std::unique_ptr<Lattice> scratch = std::move(Node::init(feat).lattice);
  for (const auto& [o, d] : objects) Node::add_obj(*scratch, o, d);
  for (const LatticeNode& n : scratch->nodes) {
    if (!n.linked) continue;
    const std::optional<NodeId> id = n.id == top_node ? top_node : lattice.feat_table.find(n.f);
    ASSERT_TRUE(id) << text_of(n.f);
    EXPECT_EQ(lattice[*id].ext, n.ext) << text_of(n.f);
  }
}

// Everything that a save writes, which includes the identifiers and the term table.
std::string saved(const Lattice& lattice) {
  Writer out;
  Node::save(lattice, out);
  return std::string(out.payload());
}

// Makes the change atomically with its n-th allocation failing. Whether memory ran out for it.
template <class Change>
bool runs_out(std::size_t n, bool all_after, const Change& change) {
  bool threw = false;
  FailingAllocations::fail_at(n, all_after);
  try {
    Undo::atomically(change);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  FailingAllocations::stop();
  return threw;
}

// A change that the world is made, which keeps its list of objects up to date once it is through.
struct Change {
  std::string name;
  std::function<Updates(World&)> make;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

Descr fresh_description() {
  return {feature("title is \"A new word for old ones\""), feature("year = 2031"),
          feature("author is \"Nobody\""), feature("'a new term'")};
}

const std::vector<Change> changes = {
    {"placing an object",
     [](World& w) {
       const ObjectId o = Oid::alloc();
       Updates fired = Node::add_obj(*w.lattice, o, fresh_description());
       w.objects[o] = fresh_description();
       return fired;
     }},
    {"moving an object into a rule",
     [](World& w) {
       Updates fired = Node::move_obj(*w.lattice, 3, fresh_description());
       w.objects[3] = fresh_description();
       return fired;
     }},
    {"removing an object",
     [](World& w) {
       Updates fired = Node::remove_obj(*w.lattice, 5);
       w.objects.erase(5);
       return fired;
     }},
};

class OutOfMemory : public testing::TestWithParam<std::tuple<Change, bool>> {};

TEST_P(OutOfMemory, LeavesTheLatticeAsItWasAndTheChangeThenGoesThrough) {
  const auto& [change, all_after] = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  Updates fired;
  std::vector<std::string> reference;
  {
    World world;
    fired = change.make(world);
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    reference = meaning(*world.lattice);
  }
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    World world;
    const std::string before = saved(*world.lattice);
    const bool threw = runs_out(n, all_after, [&] { change.make(world); });
    if (!FailingAllocations::failed()) break;
    if (!threw) {
      ASSERT_EQ(meaning(*world.lattice), reference);
      continue;
    }
    ASSERT_EQ(saved(*world.lattice), before);
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    // What the failed change had begun to file must not mislead the changes after it.
    world.add({feature(R"(title is "A new word")"), feature("year = 2031")});
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    ASSERT_EQ(change.make(world).size(), fired.size());
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
  }
}

// An axiom changes what entails what, so it is held against the lattice before it instead.
TEST(OutOfMemory, InAnAxiomLeavesTheLatticeAndTheTermsAsTheyWere) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  for (const bool all_after : {false, true}) {
    std::string reference;
    {
      World world;
      Node::axiom(*world.lattice, feature("A"), feature("B"));
      reference = saved(*world.lattice);
    }
    for (std::size_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n));
      World world;
      const std::string before = saved(*world.lattice);
      const bool threw =
          runs_out(n, all_after, [&] { Node::axiom(*world.lattice, feature("A"), feature("B")); });
      if (!FailingAllocations::failed()) break;
      if (threw) {
        ASSERT_EQ(saved(*world.lattice), before);
        Node::axiom(*world.lattice, feature("A"), feature("B"));
      }
      ASSERT_EQ(saved(*world.lattice), reference);
    }
  }
}

// A loaded lattice has its index filled in by the first placement. One that runs out of memory
// on the way must leave no node counted as filed whose keys are not, or the next objects miss it.
TEST(OutOfMemory, WhileTheIndexIsFilledLeavesTheExtentsOfLaterObjectsRight) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const std::vector<Descr> later = {
      fresh_description(),
      {feature(R"(title is "A new word")"), feature("year = 2031")},
      {feature(R"(author is "Smith")"), feature("'a new term'")},
  };
  for (const bool all_after : {false, true}) {
    for (std::size_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + (all_after ? " and all after" : ""));
      World world;
      const std::string bytes = saved(*world.lattice);
      Reader in(bytes);
      world.lattice = Node::load(feat, in).install();
      ASSERT_FALSE(Node::is_indexed(*world.lattice));
      runs_out(n, all_after, [&] { world.add(later.front()); });
      if (!FailingAllocations::failed()) break;
      for (const Descr& d : later) world.add(d);
      ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, OutOfMemory,
                         testing::Combine(testing::ValuesIn(changes), testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           std::ranges::replace(name, ' ', '_');
                           return name + (std::get<1>(info.param) ? "_and_all_after" : "");
                         });

}  // namespace
}  // namespace velkaro
