/*
 * Checks the commands that change a context: copying, pasting, making, deleting, opening, hiding
 * and joining. Most tests select rows on the fake screen, fill the clipboard and paste onto a
 * feature or the current query, then ask the context itself which objects have a feature, whatever
 * the screen lists. Pastes and many deletions are finished by the update thread, so the tests
 * settle before they look.
 */
#include "interface/browser/context_commands.h"
#include "interface/browser/feature_commands.h"
#include "interface/browser/object_commands.h"
#include "interface/browser/paste.h"
#include "tests/interface/browser/browser_fixture.h"

namespace velkaro::Gui {
namespace {

// Apple, Fig and Leek are objects 1 to 3 in rows 0 to 2, and object 4 has both Ripe and Sweet.
class Editing : public BrowserTest {
 protected:
  Editing() { make({"Apple", "Fig", "Leek", "Ripe, Sweet"}); }

  // With no features given, the paste goes to the current query.
  void paste_on(const Texts& features) {
    screen.select(features);
    menu_paste(browser);
    settle();
  }

  // Fills in the first field. The form stays open if the answer is refused.
  void answer(const std::string& text) {
    screen.form.value().fields.front().text = text;
    screen.confirm_form();
  }
};

TEST_F(Editing, PastedObjectsGetTheSelectedFeaturesOrTheQuery) {
  screen.object_selection = {0, 1};
  menu_copy_objects(browser);
  paste_on({"Ripe", "Sweet"});
  EXPECT_THAT(objects_of("Ripe and Sweet"), ElementsAre(1, 2, 4));

  // A pasted object is made to fit the query: objects 1 and 2 gain Bought and lose the Sweet they
  // got above, which leaves Sweet to object 4.
  type("Bought except Sweet");
  paste_on({});
  EXPECT_THAT(objects_of("Bought"), ElementsAre(1, 2));
  EXPECT_THAT(objects_of("Sweet"), ElementsAre(4));
  EXPECT_EQ(screen.out_of, 2);
}

TEST_F(Editing, NoSelectionMeansAlsoTheObjectsThatAreNotListed) {
  // Lists one object of the three that match not Leek. The copy must still take 1, 2 and 4.
  screen.maximum = "1";
  type("not Leek");
  menu_copy_objects(browser);
  type("Fruit");
  paste_on({});
  EXPECT_THAT(objects_of("Fruit"), ElementsAre(1, 2, 4));
}

TEST_F(Editing, PastedFeaturesImplyTheTarget) {
  screen.select({"Apple", "Fig"});
  menu_copy_features(browser);
  paste_on({"Ripe", "Sweet"});
  EXPECT_THAT(objects_of("Ripe and Sweet"), ElementsAre(1, 2, 4));
}

TEST_F(Editing, APastedQueryAlsoTagsTheObjectsToCome) {
  type("Fig");
  menu_copy_query(browser);
  menu_back(browser);
  paste_on({"Sweet"});
  // Made after the paste, yet object 5 is Sweet too: a pasted query stays in force as a rule,
  // where pasted objects are tagged once.
  make({"Fig"});
  EXPECT_THAT(objects_of("Sweet"), ElementsAre(2, 4, 5));
}

TEST_F(Editing, PastedSourcesTagAllTheirObjects) {
  import_bib("a.bib", {"a1", "a2"});
  import_bib("b.bib", {"b1"});
  const auto copy_and_tag = [&](void (*copy)(Browser&), const std::string& tag) {
    // The query holds all of b.bib but only a1 of a.bib. So one source lies wholly under it, with
    // 1 object, while both reach into it, with 3 objects between them.
    type("ref is \"a1\" or ref is \"b1\"");
    copy(browser);
    type(tag);
    paste_on({});
    return screen.out_of;
  };
  EXPECT_EQ(copy_and_tag(menu_copy_sources_under, "Included"), 1);
  EXPECT_EQ(copy_and_tag(menu_copy_sources_over, "Including"), 3);
}

TEST_F(Editing, ANewObjectIsReadyToBePastedElsewhere) {
  screen.select({"Leek"});
  menu_make(browser);
  settle();
  paste_on({"Ripe"});
  // The clipboard holds the new object 5 alone, and not object 3, which was Leek before.
  EXPECT_THAT(objects_of("Leek and Ripe"), ElementsAre(5));
}

TEST_F(Editing, ObjectsAndQueriesAreNotPastedIntoAnotherContext) {
  for (const auto copy : {menu_copy_objects, menu_copy_query}) {
    copy(browser);
    menu_close(browser);
    make({"Apple", "Ripe"});
    paste_on({"Ripe"});
    // Object 2 is the one made with Ripe here. Object 1 would join it if the old identifiers were
    // taken for objects of this context.
    EXPECT_THAT(objects_of("Ripe"), ElementsAre(2));
    EXPECT_THAT(context.get_rules(), IsEmpty());
  }
}

TEST_F(Editing, AReusedIdentifierIsNeitherPastedNorDeleted) {
  screen.object_selection = {0};
  menu_copy_objects(browser);
  // Frees identifier 1, which the next object takes, while the clipboard and the selected row
  // still mean the object that is gone.
  context.remove_obj(1);
  ASSERT_EQ(context.add("Newcomer"), 1);
  // Copied first, because deleting objects empties the browser's own clipboard.
  const Clipboard copied = browser.clipboard;

  menu_delete_objects(browser);
  EXPECT_EQ(screen.out_of, 4);
  EXPECT_TRUE(std::get<Clip_objects>(copied.contents()).objects.is_empty());
}

TEST_F(Editing, DeletingObjectsSparesThoseOfSourcesAndEmptiesTheClipboard) {
  import_bib("a.bib", {"a1"});
  menu_copy_query(browser);
  // Rows 1 and 4 are objects 2 and 5. The second comes from a.bib, so it is spared, without an
  // error.
  screen.object_selection = {1, 4};
  menu_delete_objects(browser);
  paste_on({"Ripe"});
  EXPECT_THAT(objects_of("all"), ElementsAre(1, 3, 4, 5));
  EXPECT_THAT(objects_of("Ripe"), ElementsAre(4));
  EXPECT_THAT(screen.errors, IsEmpty());
}

TEST_F(Editing, DeletesSourcesAndQueries) {
  const std::string a = import_bib("a.bib", {"a1", "a2"});
  import_bib("b.bib", {"b1"});
  type("ref is \"a1\" or ref is \"b1\"");
  menu_delete_sources_under(browser);
  // Only b.bib lies wholly within the query, as a2 is outside it. Deleting the sources over the
  // query then takes a.bib too.
  settle();
  EXPECT_THAT(context.get_sources_all(), ElementsAre(a));
  menu_delete_sources_over(browser);
  settle();

  type("Fig or Leek");
  menu_delete_query(browser);
  settle();
  // Comes after the deletion and still does not last: a deleted query goes on applying to new
  // objects.
  make({"Leek"});
  EXPECT_THAT(objects_of("all"), ElementsAre(1, 4));
}

TEST_F(Editing, OpensOnlyTheFirstSelectedObject) {
  menu_open_objects(browser);
  EXPECT_THAT(platform.launched, IsEmpty());

  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) context.import_file(scratch.write(name, ""));
  browser.refresh();
  EXPECT_EQ(screen.objects[4].preview, Preview(preview::Image{scratch / "a.jpg", ""}));
  // The images follow the four first objects, so rows 5 and 6 are b.jpg and c.jpg.
  screen.object_selection = {5, 6};
  menu_open_objects(browser);
  EXPECT_THAT(platform.launched, ElementsAre(Texts{"gqview", "-t", scratch / "b.jpg"}));
}

TEST_F(Editing, HidesAFeatureAndShowsItAgain) {
  screen.select({"Fig", "Leek"});
  // Comes before hiding, while the rows are still there to fill in the form, which starts with the
  // first one selected.
  menu_show(browser);
  EXPECT_EQ(screen.form->fields.front().text, "Fig");
  menu_hide(browser);
  EXPECT_THAT(screen.tree(), ElementsAre("1 Apple", "1 Ripe", "1 Sweet"));

  answer("Fig Leek");
  EXPECT_THAT(screen.errors, ElementsAre("Syntax error: unexpected end"));
  // Leek comes back alone, although both were hidden together.
  answer("Leek");
  EXPECT_FALSE(screen.form);
  EXPECT_THAT(screen.tree(), ElementsAre("1 Apple", "1 Leek", "1 Ripe", "1 Sweet"));
}

TEST_F(Editing, JoinsTheSelectedFeatures) {
  menu_join(browser);
  EXPECT_FALSE(screen.form);

  screen.select({"Apple", "Fig"});
  menu_join(browser);
  answer("Fruit");
  expand("Fruit");
  EXPECT_THAT(screen.tree(),
              ElementsAre("2 Fruit", "  1 Apple", "  1 Fig", "1 Leek", "1 Ripe", "1 Sweet"));
}

}  // namespace
}  // namespace velkaro::Gui
