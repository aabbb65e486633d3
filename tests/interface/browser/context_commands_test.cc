/*
 * Checks the commands that open, save, close, import and export a context, together with the rules
 * for file names. A command opens a file chooser or a form on the fake screen, the test answers
 * it, and the updates are waited for before anything is checked. The results are read from the
 * title, the tree and the error list, and from the files in a scratch directory. A command that
 * fails must leave all the browser's state as it was.
 */
#include "interface/browser/context_commands.h"

#include <cstdlib>

#include "tests/interface/browser/browser_fixture.h"

namespace velkaro::Gui {
namespace {

using testing::Not;

class ContextCommands : public BrowserTest {
 protected:
  ContextCommands() { make({"Apple", "Fig"}); }

  // For commands that open a file chooser; choosing fails if none is open. The name is taken
  // within the scratch directory.
  void run(void (*command)(Browser&), const std::string& name) {
    command(browser);
    screen.choose(scratch / name);
    settle();
  }

  // The file name is the last field of both the import and the export form.
  void confirm_with(const std::string& name) {
    screen.form.value().fields.back().text = name;
    screen.confirm_form();
    settle();
  }
};

TEST(FileNames, CutsOnlyTheLastExtensionOfTheLastComponent) {
  // In the third name the dot belongs to a directory, so nothing is cut.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/d/a.neb", "/d/a"}, {"/d/a.b.neb", "/d/a.b"}, {"/d/old.set/c", "/d/old.set/c"}, {"c", "c"}};
  for (const auto& [name, base] : cases) EXPECT_EQ(base_name(name), base);
  EXPECT_EQ(directory_of("/a"), "/");
  EXPECT_EQ(directory_of("a"), "./");
}

TEST(FileNames, FollowTheDataDirectory) {
  // The environment belongs to the whole process, so the variable is removed again below. A name
  // that starts with ./ is left out of the data directory.
  setenv("VORIDEVOZUZ", "/data", 1);
  EXPECT_EQ(data_directory(), "/data/");
  EXPECT_EQ(file_of_string("tmp"), "/data/tmp");
  EXPECT_EQ(file_of_string("./tmp"), "./tmp");
  unsetenv("VORIDEVOZUZ");
  EXPECT_EQ(data_directory(), std::nullopt);
  EXPECT_EQ(file_of_string("tmp"), "tmp");
}

TEST_F(ContextCommands, SavesEveryObjectWhateverTheQueryAndOpensThemAgain) {
  // Narrows the query to one object, so that finding Apple in the file proves that the save went
  // beyond it.
  type("Fig");
  run(menu_save, "work");
  EXPECT_EQ(screen.title, "Velkaro - work");
  EXPECT_THAT(scratch.read("work.ctx"), HasSubstr("mk Apple"));
  menu_refresh(browser);
  EXPECT_EQ(screen.query, "Fig");

  menu_close(browser);
  EXPECT_EQ(screen.title, "Velkaro");
  run(menu_open, "work.neb");
  EXPECT_EQ(screen.title, "Velkaro - work.neb");
  EXPECT_THAT(screen.tree(), ElementsAre("1 Apple", "1 Fig"));

  // Opening the .neb file replaced the context, but a .ctx file is run on top of the open one, so
  // each feature now has two objects.
  run(menu_open, "work.ctx");
  EXPECT_THAT(screen.tree(), ElementsAre("2 Apple", "2 Fig")) << "text is added";
  EXPECT_THAT(screen.errors, IsEmpty());
}

TEST_F(ContextCommands, NewWritesNothingButNamesTheFileForSave) {
  run(menu_new, "new.neb");
  EXPECT_EQ(screen.title, "Velkaro - new.neb");
  EXPECT_EQ(screen.out_of, 0);
  EXPECT_THAT(scratch.names(), IsEmpty());
  // The name given to New is remembered, so Save opens no chooser and writes both files.
  menu_save(browser);
  EXPECT_FALSE(screen.chooser);
  EXPECT_THAT(scratch.names(), ElementsAre("new.ctx", "new.neb"));
}

TEST_F(ContextCommands, CloseForgetsTheFileAndTheHistory) {
  run(menu_saveas, "work.neb");
  type("Apple");
  type("Fig");
  // Leaves one step behind and one ahead, so that both directions have something to forget.
  menu_back(browser);
  menu_close(browser);
  for (const auto step : {menu_fwd, menu_back}) {
    step(browser);
    EXPECT_EQ(screen.query, "all");
    EXPECT_THAT(screen.tree(), IsEmpty());
  }
  menu_save(browser);
  EXPECT_EQ(screen.chooser.value().title, "Save a NEB context");
}

TEST_F(ContextCommands, AFailureIsShownAndChangesNothing) {
  run(menu_saveas, "work.neb");
  type("Fig");
  scratch.write("damaged.neb", "not a context");
  scratch.write("bad.ctx", "nonsense\n");
  scratch.write("work.txt", "");
  // Makes half.neb a directory, which a save under that name cannot replace with a file.
  scratch.write("half.neb/in the way", "");
  // Lets the saves get past the question about existing names and fail at the writing itself.
  screen.overwrite = true;
  std::vector<std::pair<void (*)(Browser&), std::string>> cases = {
      {menu_open, "missing.neb"}, {menu_open, "damaged.neb"},     {menu_open, "bad.ctx"},
      {menu_open, "work.txt"},    {menu_saveas, "nowhere/x.ctx"}, {menu_saveas, "half.neb"},
  };
  for (const std::string extension : {".neb", ".ctx"}) {
    for (const std::string& name : scratch.special_files(extension)) {
      cases.emplace_back(menu_open, name);
    }
  }
  const Texts tree = screen.tree();
  for (const auto& [command, name] : cases) {
    // Cleared for each case, so that the check below demands exactly one message, naming the file.
    screen.errors.clear();
    run(command, name);
    EXPECT_THAT(screen.errors, ElementsAre(HasSubstr(name)));
    EXPECT_EQ(screen.title, "Velkaro - work.neb") << name;
    EXPECT_EQ(browser.current_file, scratch / "work.neb") << name;
    menu_refresh(browser);
    EXPECT_EQ(screen.query, "Fig") << name;
    EXPECT_EQ(screen.tree(), tree) << name;
  }
  screen.errors.clear();
  platform.fail_operation(1);
  menu_save(browser);
  EXPECT_EQ(screen.errors.size(), 1U);
  // The step before Fig is still there after all the failures.
  menu_back(browser);
  EXPECT_EQ(screen.query, "all");
}

TEST_F(ContextCommands, AsksBeforeANameStandsForAnExistingFile) {
  scratch.write("work.neb", "years of work");
  // A name without an extension stands for work.neb, which the user has not seen named, so the
  // browser asks. The answer is no: the file keeps its text, and both objects stay, so New did not
  // go ahead either.
  run(menu_new, "work");
  run(menu_saveas, "work");
  EXPECT_THAT(screen.overwrite_questions, ElementsAre(scratch / "work.neb", scratch / "work.neb"));
  EXPECT_EQ(scratch.read("work.neb"), "years of work");
  EXPECT_EQ(screen.out_of, 2);

  run(menu_saveas, "work.neb");
  EXPECT_EQ(screen.overwrite_questions.size(), 2U) << "the file dialog has asked already";
  EXPECT_EQ(screen.title, "Velkaro - work.neb");
}

TEST_F(ContextCommands, ExportsAndImportsTheTickedSections) {
  menu_export_ctx(browser);
  // The show lines belong to the features section and must be missing from the file. The name
  // part.txt ends up as part.ctx.
  screen.field("features").on = false;
  confirm_with(scratch / "part.txt");
  EXPECT_THAT(scratch.read("part.ctx"), AllOf(HasSubstr("mk Fig"), Not(HasSubstr("show"))));

  scratch.write("more.ctx", "mk Leek\nhide Fig\n");
  menu_import_ctx(browser);
  // Leaves out the mk line but not the hide line: there are still 2 objects, and Fig is gone from
  // the tree.
  screen.field("extrinsic").on = false;
  // Refers into the open form, so it must not be used once confirm_form has closed it.
  auto& file = screen.form->fields.back();
  file.browse([&](const std::string& name) { file.text = name; });
  screen.choose(scratch / "more.ctx");
  EXPECT_EQ(browser.last_dir, scratch.path() + "/");
  screen.confirm_form();
  settle();
  EXPECT_FALSE(screen.form);
  EXPECT_EQ(screen.out_of, 2);
  EXPECT_THAT(screen.tree(), ElementsAre("1 Apple"));
}

TEST_F(ContextCommands, TheOptionsStayOpenUntilTheyWork) {
  for (const auto command : {menu_import_ctx, menu_export_ctx}) {
    screen.errors.clear();
    command(browser);
    // An empty name is turned down without a message: the one error found below comes from the
    // second try.
    confirm_with("");
    confirm_with(scratch / "nowhere/x.ctx");
    EXPECT_TRUE(screen.form);
    EXPECT_THAT(screen.errors, ElementsAre(HasSubstr("nowhere/x.ctx")));
  }
}

}  // namespace
}  // namespace velkaro::Gui
