/*
 * Drives the menu commands for imports, exports and rules through a fake screen, on files in a
 * scratch directory. A menu function opens a dialog in the screen, and the test then answers it
 * with choose or press, so the order of these calls matters. Most checks compare the rows of a
 * list dialog, the error messages or the number of objects. Where the objects depend on work that
 * a command has started, settle is called before they are counted.
 */
#include "interface/browser/registry_commands.h"

#include <filesystem>

#include "interface/browser/context_commands.h"
#include "interface/browser/object_commands.h"
#include "src/platform/files.h"
#include "tests/interface/browser/browser_fixture.h"
#include "tests/support/address_space.h"

namespace velkaro::Gui {
namespace {

using testing::UnorderedElementsAre;

class Registries : public BrowserTest {
 protected:
  // The well takes the query that the browser has at that moment: after typing ref is "a1" the
  // list shows that query beside the path, and with nothing typed it shows all.
  void export_file(const std::string& name) {
    menu_export_file(browser);
    screen.choose(scratch / name);
  }

  // The row must match whole, with its cells joined by "|". A row that is not listed gives the
  // number of rows, one past the last index.
  std::size_t row_of(const std::string& cells) {
    const Texts rows = screen.listed();
    return std::ranges::find(rows, cells) - rows.begin();
  }
};

TEST_F(Registries, ImportsUnderTheQueryOfTheMomentAndFollowsChanges) {
  write_bib("papers/a.bib", {"a1"});
  menu_import_file(browser);
  // Typed while the file dialog is already open: the import goes under the query at the time of
  // the choice, not at the time the dialog was opened.
  type("Mine");
  screen.choose(scratch / "papers");
  settle();
  EXPECT_EQ(screen.out_of, 1);
  EXPECT_EQ(browser.last_dir, scratch.path() + "/");

  // The source is the folder, so an update also finds a file that is new in it: a1 and then b1 and
  // b2 make 3.
  write_bib("papers/b.bib", {"b1", "b2"});
  menu_import_update(browser);
  settle();
  EXPECT_EQ(screen.out_of, 3);
}

TEST_F(Registries, ListsAndEditsSources) {
  // The name holds single bytes above 127 that are not valid UTF-8, and the list must still give
  // the path back unchanged.
  const std::string latin1 = import_bib("\xe9t\xe9.bib", {"e1"});
  const std::string a = import_bib("a.bib", {"a1", "a2"});
  const std::string b = scratch / "b.bib";
  // The file is renamed on disk only. The browser still knows it under the old path, and the row
  // of a path that no longer exists is shown in DarkRed.
  rename_file(a, b);
  menu_import_list(browser);
  EXPECT_THAT(screen.listed(), ElementsAre(a, latin1));
  EXPECT_STREQ(screen.list_rows[0].colour, "DarkRed");
  EXPECT_STREQ(screen.list_rows[1].colour, "Black");

  screen.press("Move", {0});
  EXPECT_EQ(screen.chooser.value().start, a);
  screen.choose(b);
  screen.press("Refresh");
  EXPECT_THAT(screen.listed(), ElementsAre(b, latin1));

  // Paste gives the typed feature to the objects of the selected source, here a1 and a2.
  type("Mine");
  screen.press("Paste", {0});
  settle();
  EXPECT_EQ(screen.out_of, 2);

  screen.press("Delete", {1});
  settle();
  EXPECT_THAT(screen.listed(), ElementsAre(b));
  EXPECT_EQ(objects_of("all").size(), 2U);
}

TEST_F(Registries, ListsAndEditsWells) {
  import_bib("a.bib", {"a1", "a2"});
  type("ref is \"a1\"");
  export_file("out.bib");
  menu_export_list(browser);
  // The second cell is the query as it is printed, not as it was typed, hence the capital in "A1".
  EXPECT_THAT(screen.listed(), ElementsAre(scratch / "out.bib" + "|ref is \"A1\""));
  screen.press("Open", {0});
  // The export itself launches a program, and Open launches the second.
  EXPECT_EQ(platform.launched.size(), 2U);

  type("ref is \"a2\"");
  // Paste replaces the query of the well by the present one, so the file that Move writes holds
  // a2.
  screen.press("Paste", {0});
  screen.press("Move", {0});
  screen.choose(scratch / "moved.bib");
  EXPECT_THAT(scratch.read("moved.bib"), HasSubstr("{a2,"));

  screen.press("Refresh");
  screen.press("Delete", {0});
  EXPECT_THAT(screen.listed(), IsEmpty());
  // Neither out.bib nor moved.bib is left: Move takes away the file at the old path, and Delete
  // removes the file along with the well.
  EXPECT_THAT(scratch.names(), ElementsAre("a.bib"));
}

TEST_F(Registries, SomeButtonsNeedExactlyOneRow) {
  import_bib("a.bib", {"a1"});
  import_bib("b.bib", {"b1"});
  export_file("x.bib");
  export_file("y.bib");
  menu_import_list(browser);
  // Without rows, then with two: each press is refused with its own message.
  screen.press("Move");
  screen.press("Move", {0, 1});
  menu_export_list(browser);
  EXPECT_THAT(screen.listed(), ElementsAre(scratch / "y.bib|all", scratch / "x.bib|all"));
  screen.press("Open");
  screen.press("Move", {0, 1});
  EXPECT_THAT(screen.errors,
              ElementsAre("A source must be selected.", "Only one source must be selected.",
                          "A well must be selected.", "Only one well must be selected."));
  // The exports above opened choosers too, but choosing a path closes them, so one found here
  // would come from a refused Move.
  EXPECT_FALSE(screen.chooser);
}

TEST_F(Registries, ShowsWhyAnExportOrAMoveFailed) {
  const std::string source = import_bib("a.bib", {"a1"});
  export_file("out.bib");
  export_file("out.bib");
  export_file("nowhere/out.bib");

  menu_export_list(browser);
  screen.press("Move", {0});
  screen.choose(scratch / "nowhere/moved.bib");
  // The move above failed, so the well is still at out.bib, and that is the path that the error of
  // this Paste must name.
  platform.fail_operation(1);
  screen.press("Paste", {0});

  menu_import_list(browser);
  // The source goes while its row stays in the list, so the move ends in an error about an unknown
  // source.
  context.final_source(source);
  screen.press("Move", {0});
  screen.choose(scratch / "b.bib");
  EXPECT_THAT(screen.errors, ElementsAre("Already known well: " + scratch / "out.bib",
                                         HasSubstr("nowhere/out.bib"), HasSubstr("No such file"),
                                         HasSubstr("out.bib"), "Unknown source: " + source));
}

// A list shows the sources as they were when it was filled, so that one may be gone by the time a
// button acts on it. The others are still handled, and the user is told of that one.
TEST_F(Registries, TellsOfEachSourceThatFailsAndGoesOnWithTheOthers) {
  const std::string a = import_bib("a.bib", {"a1"});
  const std::string b = import_bib("b.bib", {"b1"});
  menu_import_list(browser);
  context.final_source(a);
  write_bib("b.bib", {"b1", "b2"});
  // The time is set an hour ahead so that the file counts as changed even when both writes fall
  // within one tick of the file system's clock.
  std::filesystem::last_write_time(
      b, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  screen.press("Update", {0, 1});
  settle();
  // These are b1 and b2: a1 went with its source, and the error for that row did not keep the
  // second row from being updated.
  EXPECT_EQ(objects_of("all").size(), 2U);

  import_bib("a.bib", {"a1"});
  menu_import_list(browser);
  context.final_source(a);
  screen.press("Delete", {0, 1});
  settle();
  EXPECT_THAT(screen.listed(), IsEmpty());
  EXPECT_THAT(objects_of("all"), IsEmpty());
  EXPECT_THAT(screen.errors, ElementsAre("Unknown source: " + a, "Unknown source: " + a));

  // Importing what is imported already changes nothing, and is no error.
  screen.errors.clear();
  import_bib("c.bib", {"c1"});
  menu_import_file(browser);
  screen.choose(scratch / "c.bib");
  settle();
  EXPECT_THAT(screen.errors, IsEmpty());
  EXPECT_EQ(objects_of("all").size(), 1U);
}

// A file far larger than the room left: reading it takes several times its size.
std::string huge_bib(const ScratchDirectory& scratch, const std::string& name) {
  // A record with a six-digit number takes 74 bytes, so the text comes to nearly 15 million bytes,
  // and the numbers make the words of each record distinct.
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    const std::string n = std::to_string(i);
    text +=
        "@misc{k" + n + ", title = {Alpha" + n + " Beta" + n + "}, author = {Writer" + n + "}}\n";
  }
  return scratch.write(name, text);
}

// Every message is printed, so that a child that fails shows why.
TEST_F(Registries, TellsOfAnImportOrAnUpdateThatMemoryCutShort) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  // This style runs the test afresh in a new process instead of forking one that may already have
  // threads. The memory limit thus binds the child alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto import_and_update = [&] {
    make({"mine"});
    const std::string grows = import_bib("grows.bib", {"g1"});
    import_bib("later.bib", {"l1"});
    huge_bib(scratch, "grows.bib");
    write_bib("later.bib", {"l1", "l2"});
    for (const std::string& name : {grows, scratch / "later.bib"}) {
      std::filesystem::last_write_time(
          name, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    }
    const std::string huge = huge_bib(scratch, "huge.bib");
    // Set only now, since building the files and the first imports need memory of their own.
    limit_address_space(64 * megabyte);

    menu_import_file(browser);
    screen.choose(huge);
    settle();
    menu_import_update(browser);
    settle();
    type("mine");
    for (const std::string& error : screen.errors) std::cerr << error << '\n';
    // One error comes from the import and one from the update of grows.bib. later.bib must still
    // be updated after that, which the record l2 proves.
    const bool told = screen.errors.size() == 2 && screen.errors[0].starts_with("Memory ran out") &&
                      screen.errors[1].starts_with(grows + ": Memory ran out");
    const bool went_on = context.count(R"(ref is "l2")") == 1;
    return told && went_on && screen.out_of == 1 ? 0 : 1;
  };
  EXPECT_EXIT(std::exit(import_and_update()), testing::ExitedWithCode(0), "Memory ran out");
}

// The rows read action, feature, query. The two rules on D differ in the feature alone, so
// deleting the one with F must spare the one with E.
TEST_F(Registries, DeletesExactlyTheSelectedRules) {
  make({"A, B, C", "D"});
  for (const char* row : {"A", "B", "C"}) {
    row_activated(browser, IncrementKind::and_, {screen.path_of(row)});
  }
  menu_delete_query(browser);
  context.init_rule(context.query("D"), {ChangeKind::Extr, context.query("E")});
  context.init_rule(context.query("D"), {ChangeKind::Extr, context.query("F")});
  context.init_rule(context.query("G"), {ChangeKind::Intr, context.query("H")});
  menu_rule_list(browser);
  EXPECT_THAT(screen.listed(), UnorderedElementsAre("delete||A and B and C", "paste|E|D",
                                                    "paste|F|D", "paste intr|H|G"));
  screen.press("Delete",
               {row_of("delete||A and B and C"), row_of("paste|F|D"), row_of("paste intr|H|G")});
  EXPECT_THAT(screen.listed(), ElementsAre("paste|E|D"));
}

// The same path is imported into the new context, so the old row looks valid. The first Delete
// only brings the list up to date, and the second one, on the refilled list, removes the source.
TEST_F(Registries, AListDoesNotActOnAnotherContext) {
  const std::string source = import_bib("a.bib", {"a1"});
  menu_import_list(browser);
  menu_close(browser);
  import_bib("a.bib", {"a1"});
  screen.press("Delete", {0});
  EXPECT_THAT(screen.listed(), ElementsAre(source));
  screen.press("Delete", {0});
  EXPECT_THAT(screen.listed(), IsEmpty());
}

}  // namespace
}  // namespace velkaro::Gui
