/*
 * Checks the conditions found for a target set of objects: what the target has in common, and
 * which features suffice to predict it. The measures are first tested as plain arithmetic. The
 * fixture's table, where Light with Wings gives Flies, then provides cases small enough to count
 * by hand.
 */
#include <cmath>

#include "common/mining/measures.h"
#include "tests/common/mining/mining_fixture.h"
#include "tests/support/errors.h"

namespace velkaro::Mining {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

class Planted : public MiningFixture {
 protected:
  // Such as "Light Wings: 3 at 1".
  static Texts shown(const Conditions& conditions) {
    Texts texts;
    for (const Condition& c : conditions) {
      std::ostringstream text;
      text << sorted(c.descr) << ": " << c.support << " at " << c.measure;
      texts.push_back(text.str());
    }
    return texts;
  }

  std::vector<std::pair<std::string, Texts>> induced(double ratio, ObjectId o, const char* view) {
    std::vector<std::pair<std::string, Texts>> texts;
    for (const auto& [target, reasons] : context.inds(2, ratio, o, context.view(view))) {
      texts.emplace_back(text_of(target), shown(reasons));
    }
    return texts;
  }
};

TEST(Measures, CompareWithChanceEvenForAMillionObjects) {
  // One of the four objects with the condition is in the target, hence 1/4; the target's size of 5
  // plays no part here.
  EXPECT_EQ(conf(10, 4, 5, 1), 0.25);
  EXPECT_EQ(conf_gui(10, 4, 10, 4), 1);
  EXPECT_TRUE(std::isnan(conf_gui(10, 0, 5, 0)));
  for (const int scale : {1, 100'000}) {
    for (const auto& [both, measure] : {std::pair(4, 1.0), {3, 0.5}, {2, 0}, {1, -0.5}, {0, -1}}) {
      // Chance puts 4 * 5 / 10 = 2 objects in both. The measure rises from 0 there to 1 when all 4
      // are, so 3 gives (3 - 2) / (4 - 2) = 0.5. At the larger scale the product is
      // 200,000,000,000, beyond a 32-bit integer.
      EXPECT_EQ(conf_gui(10 * scale, 4 * scale, 5 * scale, both * scale), measure);
    }
  }
}

TEST_F(Planted, TheNecessaryConditionIsWhatAllOfTheTargetHas) {
  EXPECT_THAT(shown({context.nec({3, 5})}), ElementsAre("Night Wings: 2 at 1"));
  EXPECT_THAT(shown({context.nec({1, 4})}), ElementsAre("Wings: 5 at 1"));
  EXPECT_THAT(shown({context.nec({4, 6})}), ElementsAre("?: 8 at 1"));

  // Among those with wings, to be light and to fly are the same.
  context.go_to("Wings");
  // Object 6 has no wings, so the query leaves 1 and 2 as the target.
  const Condition flying = context.nec({1, 2, 6});
  EXPECT_EQ(sorted(flying.descr), "Flies Light Wings");
  ASSERT_EQ(flying.equivalents.size(), 1);
  EXPECT_EQ(sorted(flying.equivalents.front()), "Flies Light");
}

TEST_F(Planted, SufficientConditionsAreTheLargestThatAreStrongEnough) {
  context.look_at("compl @Flies");
  EXPECT_THAT(shown(context.sufs(2, 1, {1, 2, 3})), ElementsAre("Light Wings: 3 at 1"));
  EXPECT_EQ(output(), "8<5<3<>>>+");
  EXPECT_THAT(context.sufs(4, 1, {1, 2, 3}), IsEmpty());

  // Half of all objects are in this target, and three in five of the light or the winged ones.
  const Ext target = {1, 2, 3, 8};
  // Chance gives 5 * 4 / 8 = 2.5 of the five, so the three found measure (3 - 2.5) / (5 - 2.5) =
  // 0.2.
  EXPECT_THAT(shown(context.sufs(2, 0.2, target)),
              UnorderedElementsAre("Light: 5 at 0.2", "Wings: 5 at 0.2"));
  output();
  EXPECT_THAT(shown(context.sufs(2, 0.3, target)), ElementsAre("Light Wings: 3 at 1"));
  EXPECT_EQ(output(), "8<>1<2<+->2<->2<>>");
}

TEST_F(Planted, ANewcomerIsExplainedByItsOwnFeatures) {
  // Leaving out 5 itself, Wings has object 4 as an exception, and Wings with Night has one object,
  // fewer than the 2 asked for.
  EXPECT_THAT(context.ind(2, 1, 5, {1, 2, 3}), IsEmpty());
  const ObjectId lark = context.add("Wings, Light");
  EXPECT_THAT(shown(context.ind(2, 1, lark, {1, 2, 3})), ElementsAre("Light Wings: 3 at 1"));

  EXPECT_THAT(induced(1, lark, "all"),
              ElementsAre(Pair("Flies", ElementsAre("Light Wings: 3 at 1"))));
  // The newcomer itself is not counted: 5 of the other 8 are light and 3 of 8 fly, so chance gives
  // 1.875 and the measure is (3 - 1.875) / (5 - 1.875) = 0.36.
  EXPECT_THAT(
      induced(0.3, lark, "all"),
      ElementsAre(Pair("Flies", UnorderedElementsAre("Light: 5 at 0.36", "Wings: 5 at 0.36"))));
  EXPECT_THAT(induced(0.3, lark, "@Night"), IsEmpty());
  context.del_feature(feature("Flies"));
  EXPECT_THAT(induced(1, lark, "all"), IsEmpty());
}

TEST_F(Planted, ThereMustBeObjectsToLearnFrom) {
  const std::string none = "Node.get_view_array_nodes : the list is empty";
  const std::string unknown = "Node.pred_of_obj: invalid oid.";
  // This leaves object 3 alone. A target without it is empty, and explaining 3 itself leaves no
  // other object to learn from.
  context.go_to("Flies and Night");
  EXPECT_EQ(error_of([&] { context.nec({1}); }), none);
  EXPECT_EQ(error_of([&] { context.sufs(1, 1, {1}); }), none);
  EXPECT_EQ(error_of([&] { context.ind(1, 1, 3, {3}); }), none);
  EXPECT_EQ(error_of([&] { context.inds(1, 1, 3, Prop::All()); }), none);
  EXPECT_EQ(error_of([&] { context.ind(1, 1, 9, {3}); }), unknown);
  EXPECT_EQ(error_of([&] { context.inds(1, 1, 9, Prop::All()); }), unknown);
}

}  // namespace
}  // namespace velkaro::Mining
