/*
 * Pins down the order in which walks over a lattice reach its nodes, and which nodes the searches
 * and bounds give back. The diamond of one-letter nodes is placed before each walk test, and
 * results are compared as text: noting() appends to a shared trail, and names() lists nodes. The
 * trail keeps growing, so it has to be cleared between two walks in one test.
 */
#include "common/lattice/traversals.h"

#include "common/lattice/bounds.h"
#include "tests/common/lattice/lattice_fixture.h"

namespace velkaro::Node {
namespace {

using testing::ElementsAre;

class Traversals : public LatticeFixture {
 protected:
  // A lies over B and C, D lies under both of these, E under C and F under D. The top, written ?,
  // is above A.
  Traversals() { place_diamond(); }

  // A test that the nodes with these names pass.
  static auto among(std::string letters, const NodeSet& (*direction)(const LatticeNode&) = sub) {
    return [letters, direction](const LatticeNode& n) {
      // This is a substring search, which works because the names of the nodes are one letter
      // long.
      const bool passes = letters.find(text_of(n.f)) != std::string::npos;
      return Visit<NodeId>{passes ? std::optional(n.id) : std::nullopt, direction(n)};
    };
  }

  auto noting(const std::string& sign) {
    return [this, sign](const LatticeNode& n) -> const NodeSet& {
      trail += sign + text_of(n.f);
      return n.sub;
    };
  }

  std::string trail;
};

TEST_F(Traversals, FoldGoesDepthFirstAndToTheNewestNodeFirst) {
  // The = marks D being reached a second time, through B, after C had led to it; what lies below
  // it is not entered again.
  fold(lattice, node("A"), noting("+"), [&](NodeId n) { noting("=")(lattice[n]); }, noting("-"));
  EXPECT_EQ(trail, "+A+C+E-E+D+F-F-D-C+B=D-B-A");

  trail.clear();
  fold(lattice, from_sub(lattice, {id("B"), id("E"), id("D")}), noting(""));
  EXPECT_EQ(trail, "?BDFE");
}

TEST_F(Traversals, ATopologicalWalkWaitsForEveryWayIn) {
  // D is first met under C but has to wait for B, its other way in; a depth-first walk would give
  // ACEDFB.
  fold_topo(lattice, node("A"), {}, sub, noting(""));
  EXPECT_EQ(trail, "ACEBDF");
  EXPECT_THROW(fold_topo(lattice, node("A"), [](NodeId) { return 1; }, sub, sub), ContractFailure);

  EXPECT_EQ(names(first_topo(lattice, {}, among("BDE"), sub, node("A"))), "B, E");
  // The start made by from_sub is written ? and passes this test, yet it is not a result. D is
  // found although B, which is also above it, lies outside the walk.
  EXPECT_EQ(names(first_topo(lattice, {}, among("?DF"), sub, from_sub(lattice, {id("C")}))), "D");
}

TEST_F(Traversals, LastFindsTheFarthestAndFirstTheNearest) {
  EXPECT_EQ(names(last(lattice, among("ABCE"), lattice.top())), "B, E");
  EXPECT_EQ(names(last(lattice, among("BF"), lattice.top())), "F");
  EXPECT_EQ(names(last(lattice, among(""), lattice.top())), "");

  const auto nearest = [&](const std::string& letters) {
    return names(
        first(lattice, [&](bool, const LatticeNode& n) { return among(letters)(n); }, node("A")));
  };
  EXPECT_EQ(nearest("ADEF"), "D, E");
  // C fails and leads on to D, but D is dropped because B, above it, passes.
  EXPECT_EQ(nearest("BDE"), "B, E");
}

TEST_F(Traversals, AfirstDropsWhatLeadsToAnotherResult) {
  EXPECT_EQ(names(afirst(lattice, among("BDE"), {id("A")}, sup)), "B, E");
  EXPECT_EQ(names(afirst(lattice, among("CEF"), {id("F"), id("C")}, sup)), "C");
  EXPECT_EQ(names(afirst(lattice, among("BE"), {id("B"), id("C")}, sup)), "E, B");
}

TEST_F(Traversals, SynthCombinesFromTheFarEnd) {
  const auto down = [](const LatticeNode& n, int depth) {
    return std::pair<int, const NodeSet&>(depth + 1, n.sub);
  };
  const auto combine = [](const LatticeNode& n, int depth, const Texts& below) {
    return text_of(n.f) + std::to_string(depth) + "(" + join(below, "") + ")";
  };
  const std::string dot = ".";
  EXPECT_EQ(synth(lattice, false, node("A"), down, combine, 0, dot), "A1(C2(.D3(.))B2(D3(.)))");
  // With true, D is built the first time, under C; when B leads to it again, it yields the dot.
  EXPECT_EQ(synth(lattice, true, node("A"), down, combine, 0, dot), "A1(C2(.D3(.))B2(.))");
  EXPECT_EQ(synth(lattice, true, node("F"), down, combine, 0, dot), ".");
}

TEST_F(Traversals, Bounds) {
  const auto any = [](const LatticeNode&) { return true; };
  EXPECT_EQ(names(glbs(lattice, any, {})), "?");
  EXPECT_EQ(names(glbs(lattice, any, {id("B")})), "B");
  EXPECT_EQ(names(glbs(lattice, any, {id("B"), id("C")})), "D");
  EXPECT_EQ(names(glbs(lattice, [](const LatticeNode& n) { return n.sub.is_empty(); }, {id("C")})),
            "F, E");

  const auto counted = [](const LatticeNode& n, int count) {
    return std::optional(text_of(n.f) + std::to_string(count));
  };
  EXPECT_THAT(lubs(lattice, counted, 2, {node("F"), node("E")}), ElementsAre("C1"));
  EXPECT_THAT(lubs(lattice, counted, 9, {node("D"), node("F")}), ElementsAre("B1", "C1"));
  EXPECT_THAT(ubs(lattice, counted, 2, {node("F"), node("E")}), ElementsAre("?1", "A1", "C1"));

  const auto object = [&](const char* term) { return from_sup(lattice, {id(term)}); };
  // A is above all three, but C, above F and E, and B, above itself and F, already reach two of
  // them and lie nearer.
  EXPECT_THAT(lubs(lattice, counted, 2, {object("B"), object("F"), object("E")}),
              ElementsAre("C2", "B2"));
  EXPECT_EQ(error_of([&] { lubs(lattice, counted, 1, {}); }), "Node.Make.lubs : the list is empty");
  EXPECT_EQ(error_of([&] { ubs(lattice, counted, 1, {}); }), "Node.Make.ubs : the list is empty");
}

TEST(Extents, ListsOfThem) {
  EXPECT_EQ(union_r({{1}, {}, {2, 5}}), Ext({1, 2, 5}));
  EXPECT_EQ(inter_r({{1, 2}, {2, 5}}), Ext{2});
  EXPECT_EQ(error_of([] { inter_r({}); }), "Node.Ext.inter_r : empty list of sets");
  // The set is walked in ascending order, whatever the order of the list.
  EXPECT_THAT(map(std::negate(), {5, 1, 3}), ElementsAre(-1, -3, -5));
}

}  // namespace
}  // namespace velkaro::Node
