// Memory that runs out in the middle of a change to the lattice: at each of its allocations in
// turn, and then with every allocation after that one failing too, as when nothing is left. The
// change must leave the lattice as it was, which is the lattice built from scratch from the same
// objects, and the same change must then go through.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/lattice/axioms.h"
#include "common/lattice/key_index.h"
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
    // The nodes of the two terms of the axiom, whatever the random ones are.
    add({feature("A"), feature("title is \"Terms\"")});
    add({feature("B")});
    rule_node = Node::of_formula(*lattice, feature("title"));
    Node::add_rule(*lattice, Prop({Leaf::below, lattice->ref(rule_node)}),
                   update::Move_obj{Oid::none, {Token::Int{1}}},
                   update::Move_obj{Oid::none, {Token::Int{2}}});
    view = Node::get_view(*lattice, Prop({Leaf::above, lattice->ref(top_node)}));
    titles = Node::get_view(*lattice, Prop({Leaf::below, lattice->ref(rule_node)}));
    loose = Node::of_formula(*lattice, feature(R"(title contains "wor")"));
  }

  ObjectId add(const Descr& d) {
    const ObjectId o = Oid::alloc();
    Node::add_obj(*lattice, o, d);
    objects.insert_or_assign(o, d);  // whole or not at all, as memory may run out here too
    return o;
  }

  std::unique_ptr<Lattice> lattice = std::move(Node::init(feat).lattice);
  std::map<ObjectId, Descr> objects;
  NodeId rule_node = top_node;
  Node::View view;
  Node::View titles;
  NodeId loose = top_node;  // a feature's node that no object holds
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

// All that an undo has to put back, node by node. A save leaves out the object counts, the epochs
// and the views' hints, which steer every later change all the same.
std::vector<std::string> state(const World& world) {
  const Lattice& lattice = *world.lattice;
  std::vector<std::string> lines = {"epoch " + std::to_string(lattice.epoch),
                                    "rules " + std::to_string(lattice.rules.size())};
  const auto set_text = [](const auto& set) {
    std::string text;
    for (const auto x : set) text += " " + std::to_string(x);
    return text;
  };
  const auto hints = [&](const Node::View& view, NodeId id) {
    const ViewState s = Node::pred_of_view(*view, id);
    return std::to_string(s.holds) + std::to_string(s.below_may_hold) +
           std::to_string(s.below_may_fail);
  };
  for (NodeId id = top_node; id < Node::max_id(lattice); ++id) {
    const LatticeNode& n = lattice[id];
    const std::optional<NodeId> filed = lattice.feat_table.find(n.f);
    lines.push_back(std::to_string(id) + " " + text_of(n.f) + (n.linked ? " linked" : "") +
                    (filed == id ? " filed" : "") + " obj " + std::to_string(n.obj) + " expanded " +
                    std::to_string(n.expanded_in) + " ext" + set_text(n.ext.elements()) + " sup" +
                    set_text(n.sup) + " sub" + set_text(n.sub) + " views " +
                    hints(lattice.features_view, id) + " " + hints(world.view, id) + " " +
                    hints(world.titles, id));
  }
  for (const auto& [o, nodes] : lattice.obj_nodes) {
    lines.push_back("object " + std::to_string(o) + set_text(nodes));
  }
  std::ranges::sort(lines.begin() + 2, lines.end());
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

// Long enough for its words to be looked up in an index, which is made while it is placed.
Descr long_description() {
  std::string title;
  while (title.size() < 5000) title += "Logic for logics of old, ";
  return {feature("title is \"" + title + "and a last word\""), feature("year = 2031")};
}

// Places a new object, and lists it once it is placed.
Updates place(World& w, const Descr& d) {
  const ObjectId o = Oid::alloc();
  Updates fired = Node::add_obj(*w.lattice, o, d);
  w.objects[o] = d;
  return fired;
}

const std::vector<Change> changes = {
    {"placing an object", [](World& w) { return place(w, fresh_description()); }},
    {"placing an object with a long title", [](World& w) { return place(w, long_description()); }},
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
    {"freeing a node",
     [](World& w) {
       Node::free(*w.lattice, w.loose);
       return Updates();
     }},
    {"freeing a node and placing an object like another",
     [](World& w) {
       Node::free(*w.lattice, w.loose);
       return place(w, w.objects.at(7));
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
    const std::vector<std::string> before_state = state(world);
    const std::map<ObjectId, Descr> objects = world.objects;
    const bool threw = runs_out(n, all_after, [&] { change.make(world); });
    if (!FailingAllocations::failed()) break;
    if (!threw) {
      ASSERT_EQ(meaning(*world.lattice), reference);
      continue;
    }
    // No undo reaches the test's own list, which the change may have begun to bring up to date
    // when memory ran out, as std::map's operator[] files an empty description before the copy.
    world.objects = objects;
    ASSERT_EQ(saved(*world.lattice), before);
    ASSERT_EQ(state(world), before_state);
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    // What the failed change had begun to file must not mislead the changes after it.
    world.add({feature(R"(title is "A new word")"), feature("year = 2031")});
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
    ASSERT_EQ(change.make(world).size(), fired.size());
    ASSERT_NO_FATAL_FAILURE(expect_same_extents(*world.lattice, world.objects));
  }
}

// An axiom changes what entails what, so it is held against the lattice before it instead. This
// one moves nodes: once the term A implies B, every node of A goes below its counterpart of B.
TEST(OutOfMemory, InAnAxiomLeavesTheLatticeAndTheTermsAsTheyWere) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const auto declare = [](World& world) {
    Node::axiom(*world.lattice, feature("A"), feature("B"));
  };
  for (const bool all_after : {false, true}) {
    std::string reference;
    {
      World world;
      const std::vector<std::string> before = meaning(*world.lattice);
      declare(world);
      ASSERT_NE(meaning(*world.lattice), before);
      reference = saved(*world.lattice);
    }
    for (std::size_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n));
      World world;
      const std::string before = saved(*world.lattice);
      const std::vector<std::string> before_state = state(world);
      const bool threw = runs_out(n, all_after, [&] { declare(world); });
      if (!FailingAllocations::failed()) break;
      if (threw) {
        ASSERT_EQ(saved(*world.lattice), before);
        ASSERT_EQ(state(world), before_state);
        declare(world);
      }
      ASSERT_EQ(saved(*world.lattice), reference);
    }
  }
}

// What the index names for each of a few keys, once each.
std::vector<NodeList> candidates(const KeyIndex& index) {
  std::vector<NodeList> found;
  for (const std::string_view key : {"a", "ab", "abc", "abcd", "abx", "abxy", "z"}) {
    for (const bool needing : {true, false}) {
      NodeList nodes;
      if (needing) {
        index.find_needing(std::span(&key, 1), nodes);
      } else {
        index.find_offering(key, nodes);
      }
      std::ranges::sort(nodes);
      nodes.erase(std::ranges::unique(nodes).begin(), nodes.end());
      found.push_back(std::move(nodes));
    }
  }
  return found;
}

// The index is not undone, since it only names candidates. A key that splits a branch must leave
// every node where it was found, whichever allocation fails; keys added before the split come in
// several numbers, so that the tree's storage is full at different moments.
TEST(OutOfMemory, InAKeyIndexSplitLosesNoNode) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  for (const bool all_after : {false, true}) {
    for (const int others : {0, 1, 2, 1019, 1020, 1021, 1022, 1023}) {
      const auto filled = [&] {
        KeyIndex index;
        for (int i = 0; i < others; ++i) index.add_offer("z" + std::string(i + 1, 'y'), 10 + i);
        index.add_need("abcd", 1);
        index.add_offer("abcd", 2);
        index.add_need("ab", 3);
        index.add_offer("abxy", 4);
        return index;
      };
      const auto split = [](KeyIndex& index) {
        index.add_need("abc", 5);
        index.add_offer("abx", 6);
      };
      KeyIndex reference = filled();
      split(reference);
      for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE(std::to_string(others) + " others, allocation " + std::to_string(n));
        KeyIndex index = filled();
        const std::vector<NodeList> before = candidates(index);
        FailingAllocations::fail_at(n, all_after);
        try {
          split(index);
        } catch (const std::bad_alloc&) {
        }
        FailingAllocations::stop();
        if (!FailingAllocations::failed()) {
          EXPECT_GT(n, 1U) << "the split took no memory";
          break;
        }
        const std::vector<NodeList> after = candidates(index);
        for (std::size_t i = 0; i < before.size(); ++i) {
          EXPECT_TRUE(std::ranges::includes(after[i], before[i])) << "lookup " << i;
        }
        split(index);
        ASSERT_EQ(candidates(index), candidates(reference));
      }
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
