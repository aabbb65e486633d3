#include "common/lattice/persistence.h"

#include "common/lattice/prop.h"
#include "common/lattice/rules.h"
#include "tests/common/lattice/lattice_fixture.h"
#include "tests/support/address_space.h"

namespace velkaro::Node {
namespace {

class Persistence : public LatticeFixture {
 protected:
  Persistence() {
    place_diamond();
    add("F, n = 7");
    const ObjectId removed = add("E");
    add("*");
    remove_obj(lattice, removed);
    free(lattice, id("B"));
    add_rule(lattice, Prop::And(leaf("C"), Prop::Not(leaf("E"))), update::Remove{Oid::none},
             std::nullopt);
    Writer out;
    save(lattice, out);
    saved = out.payload();
  }

  static State load_from(std::string_view bytes) {
    Reader in(bytes);
    return load(Gneb::feat(), in);
  }

  std::string saved;
};

TEST_F(Persistence, TheAllocatorAndTheAxiomsComeAlongOnlyWhenInstalled) {
  init(Gneb::feat()).install();
  State state = load_from(saved);
  EXPECT_EQ(Oid::counter(), 0);
  EXPECT_FALSE(Gneb::feat().entails(feature("F"), feature("A")));

  const auto loaded = std::move(state).install();
  EXPECT_EQ(Oid::alloc(), 2);
  EXPECT_EQ(of_formula(*loaded, feature("F")), id("F"));
  const NodeId placed_again = of_formula(*loaded, feature("B"));
  EXPECT_EQ(placed_again, max_id(lattice));
  EXPECT_EQ((*loaded)[placed_again].ext, Ext{1});
}

// The checksum of a file only guards against accidents, so what a file says is checked as it is
// read.
TEST_F(Persistence, DamageIsRefusedOrLeavesALatticeThatCanBeUsedAndSaved) {
  for (std::size_t at = 0; at < saved.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_THROW(load_from(saved.substr(0, at)), FormatError);
    for (const int change : {1, -1, 2, 0x80}) {
      std::string damaged = saved;
      damaged[at] = static_cast<char>(damaged[at] + change);
      try {
        const auto loaded = load_from(damaged).install();
        add_obj(*loaded, Oid::alloc(), descr("B, n = 8"));
        Node::axiom(*loaded, feature("D"), feature("E"));
        for (const ObjectId o : loaded->top().ext.elements()) remove_obj(*loaded, o);
        // An object that stayed in a node after its removal would still be named by its queries.
        for (const LatticeNode& n : loaded->nodes) {
          EXPECT_TRUE(!n.linked || n.ext.is_empty()) << "node " << n.id;
        }
        Writer out;
        save(*loaded, out);
        EXPECT_NO_THROW(load_from(out.payload()));
      } catch (const FormatError&) {
        continue;
      }
    }
  }
}

// An extent that held more than its node and the nodes below it would keep an object where its
// removal never looks, and one that held less would lose an object that its queries must find.
TEST_F(Persistence, RefusesExtentsThatDoNotAddUpFromTheNodesBelow) {
  const Ext below = node("C").ext;
  const ObjectId filed = add("A");
  const Ext sound = node("A").ext;
  ASSERT_EQ(sound, below.union_({filed}));
  const struct {
    Ext extent;
    std::string problem;
  } cases[] = {
      {{filed}, "an extent holds less than the nodes below it"},
      {below, "an extent holds less than the nodes below it"},
      {lattice.top().ext, "an extent holds more than the nodes below it"},
  };
  for (const auto& [extent, problem] : cases) {
    node("A").ext = extent;
    Writer out;
    save(lattice, out);
    EXPECT_EQ(error_of<FormatError>([&] { load_from(out.payload()); }),
              "the file is damaged (" + problem + ")");
  }
  node("A").ext = sound;
}

// What the check of the extents takes is sized by the objects there are, not by their identifiers.
[[noreturn]] void load_in_little_room(std::string_view saved) {
  if (!limit_address_space(512 * megabyte)) std::_Exit(2);
  try {
    Reader in(saved);
    load(Gneb::feat(), in);
    std::_Exit(0);
  } catch (const std::bad_alloc&) {
    std::_Exit(1);
  }
}

TEST_F(LatticeFixture, WithOneObjectOfTheHighestIdentifierLoadsInLittleRoom) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  Oid::load({Oid::max - 1, {}});
  Node::add_obj(lattice, Oid::alloc(), descr("A, n = 7"));
  Writer out;
  save(lattice, out);
  Oid::init();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(load_in_little_room(out.payload()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velkaro::Node
