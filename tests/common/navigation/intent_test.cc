/*
 * Checks, on the Zoo context, that intent finds the most specific features a set of objects
 * shares, then the objects of the current query that have them, and a short choice of literals
 * that picks out those same objects. The expected sets follow from the table above Zoo.
 */
#include "tests/common/navigation/zoo.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Intents : public Zoo {
 protected:
  Texts short_form(const Intent& intent) {
    Texts literals;
    for (const NodeLiteral& literal : intent.short_forms.at(0)) {
      literals.push_back(text(Prop({Leaf::below, literal.node})));
    }
    return literals;
  }
};

TEST_F(Intents, AreTheMostSpecificSharedFeaturesAndAllWhoShareThem) {
  const Intent pets = intent({1, 3});
  EXPECT_THAT(texts_of(pets.features), UnorderedElementsAre("Mammal", "Pet", "Furry", "legs = 4"));
  EXPECT_EQ(pets.objects, (Ext{1, 2, 3}));

  const Intent animals = intent({3, 4});
  EXPECT_THAT(texts_of(animals.features), UnorderedElementsAre("Animal", "legs = 0*"));
  EXPECT_EQ(animals.objects, (Ext{1, 2, 3, 4, 5}));
  // It keeps as few objects as "legs = 0*" does, in fewer words.
  EXPECT_THAT(short_form(animals), testing::AnyOf(ElementsAre("Animal"), ElementsAre("legs")));
}

TEST_F(Intents, NeedSeveralLiteralsWhereNoneIsEnough) {
  // Cat now holds 1, 2 and 7, and Wild holds 4, 5 and 7, so it takes both to single out 7.
  add("Wild, Cat");
  const Intent wild_cat = intent({7});
  EXPECT_EQ(wild_cat.objects, Ext{7});
  EXPECT_THAT(short_form(wild_cat), UnorderedElementsAre("Cat", "Wild"));
}

TEST_F(Intents, KeepToTheQueryTheViewAndTheShownFeatures) {
  go_to("not Loud");
  look_at("Animal");
  del_feature(feature("Cat"));
  // The query drops 3, so only 1 counts. Cat is deleted and Pet lies outside the view, which
  // leaves Mammal.
  const Intent cats = intent({1, 3});
  EXPECT_THAT(texts_of(cats.features), ElementsAre("Mammal"));
  EXPECT_EQ(cats.objects, (Ext{1, 2}));

  EXPECT_EQ(error_of<Failure>([&] { intent({3}); }), "Error: empty set of objects.");
  // Object 6 passes the query but shares no feature under Animal with 1.
  EXPECT_EQ(error_of<InvalidArgument>([&] { intent({1, 6}); }),
            "Node.Ext.inter_r : empty list of sets");
}

}  // namespace
}  // namespace velkaro
