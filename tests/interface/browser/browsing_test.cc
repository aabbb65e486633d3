/*
 * Drives a browser against a fake screen through its queries, its history, its tree of features
 * and its list of objects. A test gives commands as the window would, then reads what the screen
 * was last told to show. The objects are numbered from 1 in the order they are made, and the
 * expected counts and identifiers follow from that. Later steps of a test build on the query,
 * selection and history left by earlier ones, so their order matters.
 */
#include <functional>

#include "interface/browser/context_commands.h"
#include "interface/browser/object_commands.h"
#include "interface/browser/paste.h"
#include "interface/browser/view_options.h"
#include "tests/interface/browser/browser_fixture.h"
#include "tests/support/errors.h"

namespace velkaro::Gui {
namespace {

// Objects 1 and 2 are ripe, 2 and 3 are Figs, 1 is a Yam, 3 is green and 4 is bare. So kind counts
// 3, ripe 2, and green and bare 1 each.
class Browsing : public BrowserTest {
 protected:
  Browsing() {
    make({"ripe, kind is \"Yam\"", "ripe, kind is \"Fig\"", "green, kind is \"Fig\"", "bare"});
  }

  // With no row selected, the options are those of the root. A text that is refused leaves the
  // form open, so screen.form tells the caller the outcome.
  void set_minimum_support(const std::string& text) {
    menu_expand(browser);
    screen.field("minimum").on = true;
    screen.field("minimum").text = text;
    screen.confirm_form();
  }
};

// Counts run downwards, and equal counts fall back on the text, which puts bare before green.
// Listing the tree again would replace its rows and drop their selection, so bare still being
// selected shows that the second click listed nothing.
TEST_F(Browsing, ListsFeaturesByCountOrByText) {
  EXPECT_EQ(screen.query, "all");
  EXPECT_THAT(screen.tree(), ElementsAre("3 kind", "2 ripe", "1 bare", "1 green"));
  col_feature_clicked(browser);
  EXPECT_THAT(screen.tree(), ElementsAre("1 bare", "1 green", "3 kind", "2 ripe"));

  screen.select({"bare"});
  col_feature_clicked(browser);
  EXPECT_EQ(screen.selected_features().size(), 1U) << "the same order needs no refresh";
}

// Selected rows are joined with "or", and bracketed where except or not has to cover them both.
// Ripe or green is objects 1 to 3, the same three as kind, so except leaves 0 and not leaves just
// object 4.
TEST_F(Browsing, CombinesTheSelectionWithTheQuery) {
  const std::vector<std::tuple<IncrementKind, std::string, int>> cases = {
      {IncrementKind::and_, "kind and ripe or green", 3},
      {IncrementKind::except, "kind except (ripe or green)", 0},
      {IncrementKind::or_, "kind or ripe or green", 3},
      {IncrementKind::only, "ripe or green", 3},
      {IncrementKind::not_, "not (ripe or green)", 1},
  };
  type("kind");
  for (const auto& [kind, text, count] : cases) {
    screen.select({"ripe", "green"});
    menu_cd(browser, kind);
    EXPECT_EQ(screen.query, text);
    EXPECT_EQ(screen.out_of, count) << text;
    // Returns to kind, so that the next case combines with it and not with this result.
    menu_back(browser);
  }
  EXPECT_THROW(menu_cd(browser, IncrementKind::and_), SyntaxError) << "nothing is selected";
  // The refused command must leave the history alone: the step undone last is still ahead.
  menu_fwd(browser);
  EXPECT_EQ(screen.query, "not (ripe or green)");
}

// A step keeps its rows as they were last shown, while its objects are counted afresh. After the
// fifth object is made, Back shows the old tree beside a total of 5, and it takes a refresh to
// bring in the new feature.
TEST_F(Browsing, GoesBackAndForwardWithTheRowsOfEachStep) {
  menu_back(browser);
  expand("kind");
  const Texts at_start = screen.tree();
  EXPECT_THAT(at_start, ElementsAre("3 kind", "  2 kind is \"Fig\"", "  1 kind is \"Yam\"",
                                    "2 ripe", "1 bare", "1 green"));
  row_activated(browser, IncrementKind::and_, {screen.path_of("green")});
  // The expansion of kind carries over to the new step, where object 3 leaves it the single child
  // Fig.
  EXPECT_THAT(screen.tree(), ElementsAre("1 green", "1 kind", "  1 kind is \"Fig\""));

  make({"later"});
  menu_back(browser);
  EXPECT_EQ(screen.query, "all");
  EXPECT_EQ(screen.tree(), at_start) << "from the cache";
  EXPECT_EQ(screen.out_of, 5);
  menu_refresh(browser);
  EXPECT_THAT(screen.tree(), testing::Contains("1 later"));

  menu_fwd(browser);
  EXPECT_EQ(screen.query, "green");
  menu_back(browser);
  type("ripe");
  menu_fwd(browser);
  EXPECT_EQ(screen.query, "ripe") << "a new step leaves nothing ahead";
}

// A refresh opens again the rows remembered as expanded. Had kind stayed among them, there would
// be 6 rows: 4 at the top and 2 below it.
TEST_F(Browsing, ForgetsThatACollapsedRowWasExpanded) {
  expand("kind");
  screen.select({"kind"});
  menu_collapse(browser);
  menu_refresh(browser);
  EXPECT_EQ(screen.tree().size(), 4U);
}

TEST_F(Browsing, ShowsASyntaxErrorAndStaysPut) {
  type("ripe");
  for (const char* text : {"", "kind )", "(kind"}) type(text);
  EXPECT_THAT(screen.errors,
              ElementsAre("Syntax error: unexpected beginning", "Syntax error: unexpected end",
                          "Syntax error: missing ')' after proposition"));
  EXPECT_EQ(screen.query, "ripe");
  // One step back from ripe reaches all, so none of the refused texts became a step.
  menu_back(browser);
  EXPECT_EQ(screen.query, "all");
}

TEST_F(Browsing, ColoursRowsByTheirShareOfTheObjects) {
  // A minimum of 0 is needed to list bare at the query kind, where it has no objects. There kind
  // has 3 of 3, ripe 2 of 3 and bare none, which gives the three colours.
  set_minimum_support("0");
  type("kind");
  EXPECT_EQ(screen.colour_of("kind"), "DarkOrange");
  EXPECT_EQ(screen.colour_of("ripe"), "Black");
  EXPECT_EQ(screen.colour_of("bare"), "DarkGreen");
}

TEST_F(Browsing, ListsAsManyObjectsAsAsked) {
  make(Texts(8, "filler"));
  // A negative maximum lists nothing, and a text that is not wholly a number, such as 2x, gives
  // 10. The last number does not fit in 32 bits and must still list all 12 objects.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"3", 3}, {"0", 0}, {"-1", 0}, {"abc", 10}, {"2x", 10}, {"", 10}, {"99999999999", 12}};
  for (const auto& [maximum, listed] : cases) {
    screen.maximum = maximum;
    browser.objects.extent_refresh();
    EXPECT_EQ(screen.objects.size(), listed) << maximum;
    EXPECT_EQ(screen.out_of, 12);
  }
  // Relies on the last case having listed everything: the fourth row is then object 4.
  EXPECT_EQ(screen.objects[3].oid, 4);
  EXPECT_EQ(screen.objects[3].preview, Preview(preview::Text{"bare"}));
}

TEST_F(Browsing, AppliesOptionsToTheRootAndHandsThemDown) {
  set_minimum_support("ten");
  EXPECT_TRUE(screen.form);
  EXPECT_EQ(screen.tree().size(), 4U);

  // Green and bare go, with 1 object each. Once kind is expanded, Yam is missing as well, though
  // the option was set at the root.
  set_minimum_support("2");
  EXPECT_FALSE(screen.form);
  expand("kind");
  EXPECT_THAT(screen.tree(), ElementsAre("3 kind", "  2 kind is \"Fig\"", "2 ripe"));
  menu_expand(browser);
  EXPECT_TRUE(screen.field("minimum").on);
  EXPECT_EQ(screen.field("minimum").text, "2");
}

TEST_F(Browsing, AppliesOptionsToTheSelectedRowWhereverItHasGone) {
  screen.select({"kind"});
  menu_expand(browser);
  screen.field("regular").on = true;
  screen.field("regular").text = "\\(";
  screen.confirm_form();
  ASSERT_TRUE(screen.form);

  screen.field("regular").text = "is \"Y";
  screen.confirm_form();
  EXPECT_THAT(screen.tree(),
              ElementsAre("3 kind", "  1 kind is \"Yam\"", "2 ripe", "1 bare", "1 green"));

  screen.select({"kind"});
  menu_expand(browser);
  // Moves kind from the first row to the third while its form is open. A form that held on to the
  // position would now change bare instead.
  col_feature_clicked(browser);
  screen.field("regular").on = false;
  screen.confirm_form();
  EXPECT_THAT(screen.tree(), ElementsAre("1 bare", "1 green", "3 kind", "  2 kind is \"Fig\"",
                                         "  1 kind is \"Yam\"", "2 ripe"));
}

TEST_F(Browsing, MakesTheSharedFeaturesOfObjectsTheQuery) {
  // Rows 1 and 2 are objects 2 and 3. Ripe belongs to one of them and green to the other, so
  // neither is shared.
  screen.object_selection = {1, 2};
  menu_intent(browser);
  EXPECT_EQ(screen.query, "kind is \"Fig\"");
  menu_back(browser);
  EXPECT_EQ(screen.query, "all");

  type("none");
  EXPECT_EQ(error_of([&] { menu_intent(browser); }), "Error: empty set of objects.");
}

// A selection stays only while the list shows the same step: a command must never act on objects
// that were chosen for another query, and that the user may no longer see.
TEST_F(Browsing, KeepsTheSelectedObjectsOnlyAtTheSameStep) {
  struct Case {
    const char* step;
    std::function<void()> take;  // run at the query "kind", with Fig's two objects selected
    std::vector<ObjectId> selected;
  };
  // Rows 1 and 2 hold objects 2 and 3. The step decides, not its text: typing kind again or going
  // Back and Forward clears the selection, while a changed list or tree at the same step keeps it.
  const std::vector<Case> cases = {
      {"Refresh", [&] { menu_refresh(browser); }, {2, 3}},
      {"an object arrives", [&] { make({"kind is \"Kiwi\""}); }, {2, 3}},
      {"a paste lands",
       [&] {
         menu_copy_objects(browser);
         screen.select({"ripe"});
         menu_paste(browser);
         settle();
       },
       {2, 3}},
      {"the root is ordered", [&] { col_feature_clicked(browser); }, {2, 3}},
      {"another query", [&] { type("ripe"); }, {}},
      {"the same query typed again", [&] { type("kind"); }, {}},
      {"a row of the tree", [&] { row_activated(browser, IncrementKind::and_, {{0}}); }, {}},
      {"their intent", [&] { menu_intent(browser); }, {}},
      {"Back", [&] { menu_back(browser); }, {}},
      {"Back and Forward",
       [&] {
         menu_back(browser);
         menu_fwd(browser);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Gives the case a new step to start from. The context is not reset, so objects and features
    // added by earlier cases are still there.
    type("kind");
    screen.object_selection = {1, 2};
    c.take();
    std::vector<ObjectId> selected;
    for (const std::size_t row : screen.object_selection) {
      selected.push_back(screen.objects.at(row).oid);
    }
    EXPECT_EQ(selected, c.selected);
    // With nothing selected, the object commands take the whole query.
    const std::vector<ObjectId> taken =
        c.selected.empty() ? context.extent().elements() : c.selected;
    EXPECT_EQ(browser.objects.selected_oids().elements(), taken);
  }

  // Closing empties the history, so that Back has no step to go to.
  menu_close(browser);
  make({"one", "two"});
  screen.object_selection = {1};
  menu_back(browser);
  EXPECT_THAT(screen.object_selection, ElementsAre(1)) << "Back with nothing behind stays";
}

TEST_F(BrowserTest, ThinsALongListingThatHasAMinimumSupport) {
  // Each case gives the counts of the features, and the number of rows that are left.
  const auto counts = [](std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> all;
    for (const auto& [times, count] : runs) all.insert(all.end(), times, count);
    return all;
  };
  // Low counts are left out in turn while the listing is too long, unless fewer than two rows
  // would remain. In the fifth case 70 features shrink to 65 without the 1s and to 60 without the
  // 2s. In the last, 76 shrink to 71, and leaving out the 2s would keep a single row.
  const std::vector<std::pair<std::vector<int>, std::size_t>> cases = {
      {counts({{60, 1}}), 60},
      {counts({{61, 5}}), 61},
      {counts({{70, 1}, {1, 4}}), 71},
      {counts({{70, 1}, {2, 4}}), 2},
      {counts({{5, 1}, {5, 2}, {30, 3}, {30, 4}}), 60},
      {counts({{5, 1}, {70, 2}, {1, 3}}), 71},
  };
  for (const auto& [features, left] : cases) {
    context.init("");
    for (std::size_t i = 0; i < features.size(); ++i) {
      for (int n = 0; n < features[i]; ++n)
        context.make_obj({}, context.query("f" + std::to_string(i)));
    }
    settle();
    EXPECT_EQ(ls(context, {}, std::nullopt).size(), features.size());
    // A minimum of 1 excludes none of these features by itself, so a shorter result comes from the
    // thinning.
    EXPECT_EQ(ls(context, {nullptr, {link_option::SuppMin{1}}}, std::nullopt).size(), left);
  }
}

TEST_F(BrowserTest, RowsWorkWhateverTheirTextLooksLike) {
  // The literals break after \xe9 because a hex escape takes in all the hex digits that follow,
  // and the next letter, a, is one. The feature all reads like the query for everything: taken by
  // its text, its row would give 2 objects and not 1.
  const std::string path = scratch.write("odd.bib",
                                         "@misc{a, place = {Orl\xe9"
                                         "ans}, all = {x}}\n@misc{b, place = {Paris}}\n");
  context.import_file(path);
  browser.refresh();
  expand("place");
  expand("all");
  for (const char* row : {"place contains {\"Orl\xe9"
                          "ans\"",
                          "all"}) {
    row_activated(browser, IncrementKind::only, {screen.path_of(row)});
    EXPECT_EQ(screen.out_of, 1) << row;
    menu_back(browser);
  }
}

TEST_F(BrowserTest, ListsAnObjectWhoseRemovalIsPending) {
  const std::string path = import_bib("a.bib", {"old"});
  write_bib("a.bib", {"new"});
  // Taken before the update is asked for, so that the old object is still listed although its file
  // no longer holds it.
  const Threads_common::Lock hold_up_the_updates;
  context.update_source(path);
  browser.refresh();
  EXPECT_THAT(std::get<preview::Text>(screen.objects.at(0).preview).text, HasSubstr("ref is"));
}

TEST_F(BrowserTest, CountsUpdatesDownAndRefreshesOnlyAtTheEnd) {
  {
    // Keeps the update from finishing, so that it can be seen pending. The block has to end before
    // settle, which waits for that very update.
    const Threads_common::Lock hold_up_the_updates;
    browser.awaken([&] { context.make_obj({}, context.query("ripe")); });
    EXPECT_TRUE(screen.tick());
    EXPECT_EQ(screen.pending, 1U);
    EXPECT_EQ(screen.out_of, -1);
  }
  settle();
  EXPECT_EQ(screen.pending, 0U);
  EXPECT_EQ(screen.out_of, 1);
}

}  // namespace
}  // namespace velkaro::Gui
