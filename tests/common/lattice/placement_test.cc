#include "common/lattice/placement.h"

#include <set>

#include "common/lattice/prop.h"
#include "src/support/undo.h"
#include "tests/common/lattice/lattice_fixture.h"

namespace velkaro::Node {
namespace {

using Placement = LatticeFixture;

TEST_F(Placement, AKnownFeatureIsOnlyLookedUp) {
  EXPECT_EQ(id("?"), top_node);
  EXPECT_EQ(id("n > 1"), 2);
  const auto tests_made = lattice.entails_count;
  EXPECT_FALSE(alloc(lattice, feature("n in 1 ..")).is_new);
  EXPECT_EQ(lattice.entails_count, tests_made);
}

TEST_F(Placement, AnEquivalentFeatureTakesTheNodeOver) {
  const NodeId first = id(R"(t contains "abc")");
  EXPECT_EQ(id(R"(t contains "ABC")"), first);
  EXPECT_EQ(id(R"(t contains "abc")"), first);
  EXPECT_EQ(text_of(lattice[first].f), R"(t contains "ABC")");

  free(lattice, first);
  EXPECT_NE(id(R"(t contains "abc")"), first);
}

TEST_F(Placement, AValueHoldsOnlyTheObjectsThatCarryIt) {
  const ObjectId o = add(R"(file is "a")");
  EXPECT_EQ(node(R"(file is "A")").ext, Ext());
  EXPECT_EQ(node(R"(file contains {"A"})").ext, Ext{o});
}

TEST_F(Placement, AFreedNodeKeepsThoseOfItsObjectsThatStillExist) {
  const ObjectId kept = add("n = 1");
  const ObjectId removed = add("n = 2");
  const Prop query = leaf("n < 5");
  free(lattice, id("n < 5"));
  remove_obj(lattice, removed);
  EXPECT_EQ(prop_extent(lattice, query), Ext{kept});
}

// The work for one more title must not grow with the number of titles.
TEST_F(Placement, TestsOnlyAFewCandidates) {
  const auto word = [](int n) { return "w" + std::to_string(100'000 + n); };
  for (int n = 0; n < 2000; ++n) add("title is \"" + word(n) + "\"");
  lattice.entails_count = 0;
  add("title is \"" + word(7) + " " + word(5000) + "\"");
  EXPECT_LT(lattice.entails_count, 40);
  lattice.entails_count = 0;
  add("title is \"" + word(7) + "\"");
  EXPECT_EQ(lattice.entails_count, 0);
}

// This many directories, each of eight bytes, some after a run of slashes.
std::string directories(const std::string& first, int count) {
  std::string path = "/" + first;
  for (int d = 0; d < count; ++d) path += (d % 3 == 0 ? "//" : "/") + std::to_string(1'000'000 + d);
  return path;
}

std::string url_begins(const std::string& prefix) { return "url contains {\"" + prefix + "\""; }

// Each text before a run of slashes up to the longest that a directory may be, held against the
// objects whose urls begin with it. The urls share a beginning longer than a hash reads, which
// their prefixes do not share in storage.
TEST_F(Placement, EachDirectoryOfALongUrlHoldsTheObjectsBelowIt) {
  constexpr std::size_t longest_prefix = 4096;
  const std::string shared = "http:/" + directories("a.org", 30);
  const std::vector<std::string> urls = {shared + directories("b", 700),
                                         shared + directories("c", 40), shared + "/d.pdf",
                                         "http:/" + directories("e.org", 2)};
  std::vector<ObjectId> objects;
  for (const std::string& url : urls) objects.push_back(add("url is \"" + url + "\""));

  std::set<std::string> prefixes;
  for (const std::string& url : urls) {
    for (std::size_t i = 1; i < url.size() && i <= longest_prefix; ++i) {
      if (url[i] == '/' && url[i - 1] != '/') prefixes.insert(url.substr(0, i));
    }
  }
  for (const std::string& prefix : prefixes) {
    std::vector<int> holders;
    for (std::size_t u = 0; u < urls.size(); ++u) {
      if (urls[u].starts_with(prefix)) holders.push_back(objects[u]);
    }
    const std::optional<NodeId> found = lattice.feat_table.find(feature(url_begins(prefix)));
    ASSERT_TRUE(found) << prefix;
    EXPECT_EQ(lattice[*found].ext, Ext::of_list(holders)) << prefix;
  }
  const std::string& longest = urls.front();
  const std::string beyond = longest.substr(0, longest.find('/', longest_prefix + 1));
  EXPECT_FALSE(lattice.feat_table.find(feature(url_begins(beyond))));
}

// The prefixes of one url are each placed among the others, so there are only so many of them.
TEST_F(Placement, AFourTimesLongerUrlCostsNoMoreTests) {
  const auto tests_for = [&](const std::string& url) {
    lattice.entails_count = 0;
    add("url is \"" + url + "\"");
    return lattice.entails_count;
  };
  const auto shorter = tests_for("http:/" + directories("a.org", 1000));
  EXPECT_LT(tests_for("http:/" + directories("b.org", 4000)), shorter + shorter / 4);
}

using Axioms = LatticeFixture;

TEST_F(Axioms, AnOldSuperNodeKeepsWhatItHoldsByAnotherWay) {
  place_diamond();
  const ObjectId leaves = add("D");
  const ObjectId holds_b_itself = add("D, B");
  axiom("G", "D");
  axiom("G", "H");
  axiom("H", "B");
  const ObjectId has_its_own_condition = add("G");

  axiom("D", "?");

  EXPECT_EQ(names(node("D").sup), "?");
  EXPECT_EQ(node("D").ext, Ext({leaves, holds_b_itself, has_its_own_condition}));
  EXPECT_EQ(node("B").ext, Ext({holds_b_itself, has_its_own_condition}));
  EXPECT_EQ(node("A").ext, node("B").ext);
  EXPECT_EQ(node("C").ext, Ext());
}

TEST_F(Axioms, ADescendantGetsBackALinkThatHadBecomeIndirect) {
  for (const char* term : {"A", "B", "C"}) id(term);
  axiom("C", "A");
  axiom("C", "B");
  axiom("B", "A");
  EXPECT_EQ(names(node("C").sup), "B");
  axiom("B", "?");
  EXPECT_EQ(names(node("C").sup), "B, A");
}

TEST_F(Axioms, UpdatePlacesOneNodeAnew) {
  const ObjectId o = add("B");
  id("A");
  Gneb::feat().axiom(feature("B"), feature("A"));
  Node::update(lattice, id("B"));
  EXPECT_EQ(names(node("B").sup), "A");
  EXPECT_EQ(node("A").ext, Ext{o});
}

// An undone change files again what it took out, though what it filed afterwards made the table
// grow and its entries move.
TEST(FeatureTable, PutsBackAnErasedNodeAfterTheTableGrew) {
  FeatureTable table;
  const LatticeNode gone(1, feature("Gone"));
  ASSERT_TRUE(table.insert(gone.f, gone.id));
  std::vector<Feature> later;
  for (int i = 0; i < 100; ++i) later.push_back(feature("Later" + std::to_string(i)));
  EXPECT_THROW(Undo::atomically([&] {
                 table.erase(gone);
                 for (NodeId id = 2; const Feature& f : later) table.insert(f, id++);
                 throw std::bad_alloc();
               }),
               std::bad_alloc);
  EXPECT_EQ(table.find(gone.f), gone.id);
  EXPECT_EQ(
      std::ranges::count_if(later, [&](const Feature& f) { return table.find(f).has_value(); }), 0);
  EXPECT_FALSE(table.insert(gone.f, 2));
}

}  // namespace
}  // namespace velkaro::Node
