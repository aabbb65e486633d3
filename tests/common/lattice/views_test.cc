/*
 * Checks for which nodes a view holds, and below which nodes a search can be cut short. flags()
 * turns the answers for the whole diamond into three strings of letters, so that a test reads as
 * one comparison. The same text serves for stored views, for features that are shown or hidden,
 * and for tests built from objects.
 */
#include "common/lattice/views.h"

#include "tests/common/lattice/lattice_fixture.h"

namespace velkaro::Node {
namespace {

class Views : public LatticeFixture {
 protected:
  Views() { place_diamond(); }

  // The nodes that are selected, that may have a selected node below, and an unselected one.
  std::string flags(const ViewTest& state_of) const {
    Texts lists(3);
    for (NodeId n = top_node; n < max_id(lattice); ++n) {
      if (state_of(n).holds) lists[0] += text_of(lattice[n].f);
      if (state_of(n).below_may_hold) lists[1] += text_of(lattice[n].f);
      if (state_of(n).below_may_fail) lists[2] += text_of(lattice[n].f);
    }
    return join(lists, " / ");
  }

  std::string flags(const View& view) const {
    return flags([&](NodeId n) { return pred_of_view(*view, n); });
  }
};

TEST_F(Views, TellWhereASearchCanStop) {
  const View below_c = get_view(lattice, leaf("C"));
  // C itself is not below C. B is missing from the second list although D lies below it; D is
  // reached through C instead.
  EXPECT_EQ(flags(below_c), "DEF / ?ACDEF / ?AB");
  EXPECT_EQ(flags(get_view(lattice, leaf("C", Leaf::equivalent))), "C / ?A / ?ABCDEF");
  // A is in the second list though neither B nor C, the nodes just below it, is selected: the
  // answer may be too wide.
  EXPECT_EQ(flags(get_view(lattice, leaf("C", Leaf::above))), "?A / ?A / ?ABCDEF");
  // Compared with below_c, negation takes the complement of the first list and swaps the other
  // two.
  EXPECT_EQ(flags(get_view(lattice, Prop::Not(leaf("C")))), "?ABC / ?AB / ?ACDEF");
  EXPECT_EQ(flags(inter_view(lattice, *below_c, leaf("B"))), "DF / ?ADF / ?ABCE");
  EXPECT_EQ(flags(union_view(lattice, *below_c, leaf("B"))), "DEF / ?ABCDEF / ?A");
  EXPECT_TRUE(view_prop(*inter_view(lattice, *below_c, Prop::All())) ==
              Prop::And(leaf("C"), Prop::All()));
}

TEST_F(Views, JudgeANewNodeByItsFeature) {
  const View not_below_c = get_view(lattice, Prop::Not(leaf("C")));
  EXPECT_FALSE(pred_of_view(*not_below_c, id("C > 2000")).holds);
  EXPECT_TRUE(pred_of_view(*not_below_c, id("G")).holds);
}

TEST_F(Views, ShowingTellsTheNodesAboveAndHidingTakesNothingBack) {
  EXPECT_EQ(flags(lattice.features_view), " /  / ?ABCDEF");
  add_features(lattice, id("E"));
  EXPECT_EQ(flags(lattice.features_view), "E / ?AC / ?ABCDF");
  del_features(lattice, id("E"));
  EXPECT_EQ(flags(lattice.features_view), " / ?AC / ?ABCDF");
}

TEST_F(Views, OfWhatObjectsHaveInCommon) {
  const Ext objects = {add("B"), add("F"), add("E")};
  EXPECT_THAT(flags(pred_of_obj(lattice, objects, 3)), testing::StartsWith("?A / "));
  // The objects B and F have B, and the objects F and E have C, so both features reach two of the
  // three.
  EXPECT_THAT(flags(pred_of_obj(lattice, objects, 2)), testing::StartsWith("?ABC / "));
  EXPECT_EQ(flags(pred_of_nodes(lattice, {node("E")}, 1)), "?ACE / ?AC / BDEF");
  EXPECT_EQ(error_of([&] { pred_of_obj(lattice, {9}, 1); }), "Node.pred_of_obj: invalid oid.");
  EXPECT_EQ(error_of([&] { pred_of_obj(lattice, {}, 1); }),
            "Node.get_view_array_nodes : the list is empty");
}

}  // namespace
}  // namespace velkaro::Node
