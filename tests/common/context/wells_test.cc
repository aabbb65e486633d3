/*
 * Tests wells, files that the context keeps in step with a query by rewriting them when the
 * objects that match it change. The fixture starts with one well, out.bib, on the query Cited, and
 * cite changes an object and waits until the rewrite is done, so that the file can be read at
 * once. Other tests make the platform fail, or call the context while a rewrite is pending, and
 * check that the file, the list of wells and the later rewrites still agree.
 */
#include "tests/common/context/library.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Wells : public Library {
 protected:
  // Leaves the context with two objects, of which only "one" is cited, so out.bib starts with
  // "one" and without "two".
  Wells() {
    context.import_file(files.write("mine.bib", entry("one") + entry("two")));
    tag(object("one"), "Cited");
    context.init_well("out.bib", context.query("Cited"));
  }

  void cite(const std::string& key, const std::string& change = "Cited") {
    tag(object(key), change);
    context.wait_updates();
  }
};

TEST_F(Wells, FollowTheirQueryUntilTheyAreRemoved) {
  // The context follows the query of a well by a rule, which must not show up among those of the
  // user.
  EXPECT_THAT(context.get_rules(), IsEmpty());
  cite("two");
  cite("one", "not Cited");
  EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("two"), Not(HasSubstr("one"))));

  // Moving a well to another query rewrites its file before the call returns, so the test reads it
  // without waiting.
  context.move_well("out.bib", context.query("not Cited"));
  EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), Not(HasSubstr("two"))));
  EXPECT_EQ(context.text(context.get_wells_all().at(0).first), "not Cited");

  context.final_well("out.bib");
  // This change would have rewritten the well. The file must stay deleted, which shows that
  // nothing follows the query any more.
  cite("one");
  EXPECT_THAT(files.names(), ElementsAre("mine.bib"));
  EXPECT_EQ(error_of([&] { context.update_well("out.bib"); }), "Unknown well: out.bib");
}

TEST_F(Wells, AreListedAgainstTheOrderOfTheTextFile) {
  context.init_well("c.bib", context.query("Cited"));
  context.init_well("a.bib", Prop::All());
  std::vector<std::string> listed;
  for (const auto& [query, name] : context.get_wells_all()) {
    listed.push_back(name + " " + context.text(query));
  }
  // The context lists wells in the order they were made, here out, c, a, while the export writes
  // them the other way round.
  EXPECT_THAT(listed,
              ElementsAre(files / "out.bib Cited", files / "c.bib Cited", files / "a.bib all"));
  EXPECT_THAT(exported({ContextSection::Wells}),
              ElementsAre(HasSubstr("a.bib"), HasSubstr("c.bib"), HasSubstr("out.bib")));
}

TEST_F(Wells, KeepFollowingAfterARelocationEvenWithARewritePending) {
  // Both calls run under one lock, so the rewrite that the tag asks for is still pending when the
  // well gets its new name. It must then write new.bib and not bring out.bib back.
  Threads_common::mutex([&] {
    tag(object("two"), "Cited");
    context.relocate_well("out.bib", "new.bib");
  });
  context.wait_updates();
  EXPECT_THAT(files.read("new.bib"), HasSubstr("two"));
  cite("one", "not Cited");
  EXPECT_THAT(files.read("new.bib"), Not(HasSubstr("one")));
  EXPECT_THAT(files.names(), ElementsAre("mine.bib", "new.bib"));
}

TEST_F(Wells, AreRefusedTheFileOfAnotherWellOrOfASource) {
  std::filesystem::create_symlink("mine.bib", "alias.bib");
  context.init_well("other.bib", Prop::None());
  const std::string mine = files.read("mine.bib");
  // Wells are told apart by the file they lead to and not by the spelling of the name:
  // "./other.bib" is the same well as "other.bib", and the symbolic link counts as the source it
  // points to.
  for (const auto& [name, error] : {std::pair{"other.bib", "Already known well: "},
                                    {"./other.bib", "Already known well: "},
                                    {"mine.bib", "A well would overwrite this source: "},
                                    {"alias.bib", "A well would overwrite this source: "}}) {
    const std::string target = name;
    EXPECT_EQ(error_of([&] { context.init_well(target, Prop::All()); }), error + target);
    EXPECT_EQ(error_of([&] { context.relocate_well("out.bib", target); }), error + target);
  }
  EXPECT_EQ(files.read("mine.bib"), mine);
  EXPECT_THAT(files.read("out.bib"), HasSubstr("one"));
}

TEST_F(Wells, StayAsTheyWereWhenTheirFileCannotBeRenamed) {
  // Makes the next operation of the platform fail, which here is the renaming of the file. That no
  // failure is pending afterwards proves that it was really met.
  platform.fail_operation(1);
  EXPECT_THROW(context.relocate_well("out.bib", "new.bib"), SystemError);
  EXPECT_FALSE(platform.failure_pending());
  EXPECT_EQ(context.get_wells_all().at(0).second, files / "out.bib");
  // The well must still follow its query under the old name, so its rule has to survive the failed
  // renaming too.
  cite("two");
  EXPECT_THAT(files.read("out.bib"), HasSubstr("two"));
  EXPECT_THAT(files.names(), ElementsAre("mine.bib", "out.bib"));
}

// A rewrite in the update thread that the disk refuses is told, and the well stays due: the next
// change that goes through writes it.
TEST_F(Wells, AreToldAndWrittenLaterWhenTheirFileCannotBeRewritten) {
  platform.fail_operation(1);
  cite("two");
  EXPECT_FALSE(platform.failure_pending());
  EXPECT_THAT(context.take_reports(),
              ElementsAre(HasSubstr("A well could not be written (" + files / "out.bib")));
  EXPECT_THAT(files.read("out.bib"), Not(HasSubstr("two")));
  // This object is not cited and gives the well no reason to change. "two" gets written only
  // because the well was still due.
  context.add("Idea");
  EXPECT_THAT(files.read("out.bib"), HasSubstr("two"));
  EXPECT_THAT(context.take_reports(), IsEmpty());
}

// A well whose program the system cannot start is not made, and its file goes with it.
TEST_F(Wells, LeaveNoFileWhenTheirProgramCannotBeStarted) {
  platform.launch_fails = true;
  EXPECT_THAT(error_of([&] { context.init_well("new.bib", Prop::All()); }),
              HasSubstr("new.bib: the system could not start a program to show it"));
  EXPECT_THAT(files.names(), ElementsAre("mine.bib", "out.bib"));
  EXPECT_EQ(context.get_wells_all().size(), 1);
}

TEST_F(Wells, InAnImportedDirectoryDoNotBecomeSourcesOfIt) {
  // The directory holds both mine.bib and the well out.bib. Once mine.bib is removed the directory
  // alone is listed, so the well was never taken in as a source.
  context.import_file(files.path());
  context.final_source("mine.bib");
  context.wait_updates();
  EXPECT_THAT(context.get_sources_all(), ElementsAre(files.path()));

  context.export_({}, "text");
  context.init();
  context.import({}, "text");
  context.wait_updates();
  // The text names the directory, and importing it reads mine.bib once more: the two objects are
  // its entries.
  EXPECT_EQ(context.count(), 2);
  EXPECT_EQ(context.get_wells_all().size(), 1);
}

TEST_F(Wells, LeaveNoRuleBehindWhenTheyCannotBeCreated) {
  EXPECT_THROW(context.init_well("no/such/directory.bib", context.query("Tag")), SystemError);
  EXPECT_THROW(context.init_well("unknown.kind", context.query("Tag")), InvalidArgument);
  // A rule left by either failed call would queue a rewrite as soon as an object gets Tag. The
  // lock keeps the update thread from carrying it out before the count is taken.
  const Threads_common::Lock lock;
  tag(object("one"), "Tag");
  EXPECT_EQ(context.nb_updates(), 0);
  EXPECT_EQ(context.get_wells_all().size(), 1);
}

}  // namespace
}  // namespace velkaro
