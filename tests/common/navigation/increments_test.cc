/*
 * Checks which features are offered for narrowing the current query, with their counts and the
 * objects that none of them keeps. A test sets the query and the view, asks for links() and
 * compares the result. Cases counted by hand on a small zoo cover the options; a random test
 * compares supports with entailment worked out object by object; the last one builds a small
 * hierarchy with hidden features. Query and view stay in force until they are set again.
 */
#include "tests/common/navigation/zoo.h"
#include "tests/support/errors.h"
#include "tests/support/random_features.h"

namespace velkaro {
namespace {

using namespace link_option;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

class Increments : public Zoo {
 protected:
  // Each as "3 Furry & Pet", followed by the larger ones around it, as in " < Animal".
  Texts listed(const LinkOptions& options = {}) {
    const std::vector<Increment> increments = links(options).increments;
    // The order by support is checked here, because most rows are later compared without regard to
    // order.
    EXPECT_TRUE(std::ranges::is_sorted(increments, {}, &Increment::supp));
    Texts rows;
    for (const Increment& increment : increments) {
      Texts names = texts_of(propr_logs(increment));
      std::ranges::sort(names);
      std::string row = std::to_string(propr_supp(increment)) + " " + join(names, " & ");
      for (const Feature& larger : propr_sups(increment)) row += " < " + text_of(larger);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(Increments, FollowTheQueryTheViewAndTheOptions) {
  // Where SuppMin is given twice the last counts, 3 rather than 5, so Pet and Furry are listed.
  // SuppMin{0} lets in a feature that no selected object has. Two patterns must both match: Animal
  // ends in l but begins with neither M nor W, so Mammal alone remains.
  const struct {
    const char* query;
    const char* view;
    LinkOptions options;
    Texts rows;
  } cases[] = {
      {"all", "all", {}, {"5 Animal", "5 legs", "3 Pet", "3 Furry", "2 Wild", "1 Loud", "1 Stone"}},
      {"Pet", "all", {}, {"3 Animal", "3 legs", "3 Pet", "3 Furry", "1 Loud"}},
      {"none", "all", {}, {}},
      {"all", "Animal", {}, {"3 Mammal", "2 Bird"}},
      {"all", "Animal union @Wild", {}, {"3 Mammal", "2 Bird", "2 Wild"}},
      {"all", "^Cat", {}, {"3 Mammal"}},
      // A lone increment gives way to those below it, for as long as there are any.
      {"Pet", "Animal", {}, {"2 Cat", "1 Dog"}},
      {"Wild", "Animal", {}, {"2 Bird"}},
      {"all", "legs", {}, {"3 legs = 4", "2 legs = 2"}},
      {"all", "all", {SuppMin{5}, SuppMin{3}}, {"5 Animal", "5 legs", "3 Pet", "3 Furry"}},
      {"Wild", "Animal", {SuppMin{0}}, {"2 Bird", "0 Mammal"}},
      {"Pet", "all", {NoViews{}}, {"2 Cat", "1 Dog", "1 Loud"}},
      {"all", "all", {Pattern{"^[BC]"}}, {"2 Bird", "2 Cat"}},
      {"all", "all", {Pattern{"l$"}, Pattern{"^M\\|^W"}}, {"3 Mammal"}},
      {"Pet", "all", {MostSpec{}}, {"3 Mammal", "3 legs = 4", "3 Pet", "3 Furry", "1 Loud"}},
      {"all", "all", {MaxOnly{}}, {"5 Animal & legs", "1 Stone"}},
      // An increment that keeps everything swallows no other.
      {"Pet", "all", {MaxOnly{}}, {"3 Animal & Furry & Pet & legs", "1 Loud"}},
      {"all",
       "compl (@legs union legs union @Furry)",
       {SortCtx{}, MaxOnly{}},
       {"5 Animal", "3 Pet < Animal", "2 Wild < Animal", "1 Loud < Pet", "1 Stone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " / " + c.view);
    // Both query and view are set for each case, so that none depends on the case before it.
    go_to(c.query);
    look_at(c.view);
    EXPECT_THAT(listed(c.options), UnorderedElementsAreArray(c.rows));
  }
}

TEST_F(Increments, PassThroughHiddenFeaturesAndThoseThatAreNotValues) {
  del_feature(feature("Animal"));
  del_feature(feature("Bird"));
  go_to("Wild or Dog");
  // Mammal shows up in place of the hidden Animal above it, with a count of 1 for the dog.
  EXPECT_THAT(listed(),
              UnorderedElementsAre("3 legs", "2 Wild", "1 Mammal", "1 Pet", "1 Furry", "1 Loud"));

  // The newcomer is Wild, so the current query takes it in.
  add("name is \"Big Bird\", Wild");
  EXPECT_THAT(listed({ValOnly{}}), ElementsAre("1 name is \"Big Bird\""));
}

TEST_F(Increments, WaitForEveryFeatureAboveThem) {
  add_axiom(nullptr, feature("Cat"), feature("Pet"));
  del_feature(feature("Pet"));
  // Cat can be reached through the hidden Pet, but it also lies below Animal, which is listed, so
  // it is left out.
  EXPECT_THAT(listed({Pattern{"Cat\\|Animal\\|Wild"}}), ElementsAre("2 Wild", "5 Animal"));
  // Below Pet, the link from Mammal is not part of the search.
  look_at("Pet");
  EXPECT_THAT(listed(), ElementsAre("2 Cat"));
}

TEST_F(Increments, ComeWithTheCountAndTheObjectsThatNoneOfThemKeeps) {
  go_to("not Dog");
  look_at("Mammal");
  EXPECT_EQ(links({}).count, 5);
  // The query keeps 1, 2, 4, 5 and 6, and an increment covers the cats, 1 and 2.
  EXPECT_EQ(links({}).locals, (Ext{4, 5, 6}));
  EXPECT_EQ(links({NoObjs{}}).locals, Ext());
}

TEST_F(Increments, FailOnAnInvalidPatternOnlyOnceItIsTried) {
  EXPECT_THROW(links({Pattern{"\\(a"}}), Failure);
  // ValOnly turns down the features of the zoo first, so the pattern with its open group is not
  // tried, although it comes first in the list.
  EXPECT_THAT(listed({Pattern{"\\(a"}, ValOnly{}}), IsEmpty());
}

TEST_F(Increments, HistoriesGoBackAndSurviveAFailedStep) {
  wq_back();
  go_to("Pet");
  wq_incr(parsed("except Dog", [&](TokenStream& s) { return parse_incr_query(s); }));
  EXPECT_EQ(extent(), (Ext{1, 2}));
  EXPECT_THROW(go_to("Pet and"), SyntaxError);
  // Had the failed go_to left an entry, going back would give the query without the dog rather
  // than Pet.
  wq_back();
  EXPECT_EQ(text(wq()), "Pet");

  const Prop stale = wq();
  // This closes the context that stale belongs to. Refusing the old query must leave the new one,
  // all, as it was.
  init();
  EXPECT_EQ(error_of([&] { wq_incr([&](const Prop&) { return stale; }); }),
            "This query belongs to a context that is closed.");
  EXPECT_EQ(text(wq()), "all");
}

TEST(IncrementSupports, AgreeWithEntailment) {
  TestContext context;
  RandomFeatures random(7);
  std::map<ObjectId, Descr> objects;
  for (int i = 0; i < 150; ++i) {
    const Descr d = {random.value(), random.value(), random.value()};
    objects[context.make_obj(d, Prop::All())] = d;
  }
  context.wait_updates();
  // A value counts when it stands in the object's own description; any other feature counts when
  // the description entails it.
  const auto having = [&](const Feature& g) {
    Ext found;
    for (const auto& [o, d] : objects) {
      const bool is_value = context.feat().isvalue(g);
      if (is_value ? std::ranges::count(d, g) > 0 : context.entails_descr(d, g)) found.add(o);
    }
    return found;
  };

  // NoObjs is absent because it empties the locals, which the last check of a round compares.
  const std::vector<LinkOptions> options = {{},          {NoViews{}}, {MostSpec{}}, {ValOnly{}},
                                            {MaxOnly{}}, {SortCtx{}}, {SuppMin{3}}};
  int checked = 0;
  for (int round = 0; round < 200; ++round) {
    const Feature excluded = random.typed();
    // The query so far is ignored: a round selects the objects that lack one random feature.
    context.wq_incr([&](const Prop&) { return Prop::Not(context.query_of_feature(excluded)); });
    context.look_at(random.one_of(Texts{"all", "title", "author", "keywords", "file", "year"}));
    const Ext selected = context.objects().diff(having(excluded));

    const LinksResult result = context.links(random.one_of(options));
    Ext covered;
    for (const Increment& increment : result.increments) {
      for (const Feature& f : context.propr_logs(increment)) {
        ASSERT_EQ(increment.ext, selected.inter(having(f))) << text_of(f);
        ++checked;
      }
      ASSERT_EQ(increment.supp, increment.ext.cardinal());
      covered = covered.union_(increment.ext);
    }
    // The locals are what is left of the selection once the extents of all increments are taken
    // away.
    ASSERT_EQ(result.locals, selected.diff(covered));
  }
  // Guards against rounds that pass merely because no increment came back.
  EXPECT_GT(checked, 1000);
}

// Below a feature, the search waits only for the links from what lies below it too. Whether a
// feature above lies there is found by going up from it, and the way up may first pass through
// features that do not: Side's way up passes Far, which lies outside the search.
//
//   Start                 Far
//     Middle*   Open*   Other   Side
//       Corner {Middle, Side}
//         Deep {Corner, Open}          * hidden
TEST(IncrementsBelowAFeature, WaitOnlyForTheLinksFromBelowIt) {
  const std::vector<std::pair<const char*, const char*>> axioms = {
      {"Middle", "Start"},  {"Open", "Start"},  {"Side", "Far"},    {"Other", "Start"},
      {"Corner", "Middle"}, {"Corner", "Side"}, {"Deep", "Corner"}, {"Deep", "Open"}};
  // The order in which the features first appear decides the order of the walks.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "in order");
    TestContext context;
    std::vector<const char*> objects = {"Deep", "Corner", "Open", "Middle", "Far", "Other"};
    if (reversed) std::ranges::reverse(objects);
    for (const char* description : objects) context.add(description);
    for (const auto& [premise, conclusion] : axioms) {
      context.add_axiom(nullptr, feature(premise), feature(conclusion));
    }
    context.del_feature(feature("Middle"));
    context.del_feature(feature("Open"));
    context.look_at("Start");

    Texts found;
    for (const Increment& increment : context.links({}).increments) {
      for (const std::string& name : texts_of(context.propr_logs(increment))) {
        found.push_back(std::to_string(context.propr_supp(increment)) + " " + name);
      }
    }
    // Corner keeps the objects Deep and Corner. It waits for Middle, which lies below Start, but
    // not for Side, which does not. Deep is also under the hidden Open, yet it is not listed,
    // since Corner above it is.
    EXPECT_THAT(found, UnorderedElementsAre("2 Corner", "1 Other"));
  }
}

}  // namespace
}  // namespace velkaro
