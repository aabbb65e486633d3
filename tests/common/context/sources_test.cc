/*
 * Tests what becomes of objects when the source they were read from is imported, moved, re-read,
 * relocated or removed. A typical test writes a small bibliography, calls the context, lets the
 * queued updates finish with wait_updates, and then looks at the extent or the list of sources.
 * Where a Lock is held, the calls pile up before their work is carried out, so that one of them
 * meets the pending work of another. Objects are numbered from 1 in the order of their entries,
 * and several expectations rest on that.
 */
#include "tests/common/context/library.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Threads_common::Lock;

using Sources = Library;

TEST_F(Sources, PassTheirLocationOnToTheirObjectsAndSubSources) {
  files.write("papers/deep/a.bib", entry("one"));
  context.import_file(files / "papers", "Work except Play");
  // The directory is already a source, so this second import must not replace or add to its
  // location: object 1, read two levels below it, stays in Work and out of Ignored.
  context.import_file(files / "papers", "Ignored");
  EXPECT_EQ(context.objects("Work except Ignored"), Ext{1});

  const std::string bibliography = files / "papers/deep/a.bib";
  // Only the nested file is moved. Object 1 exists by then and object 2 is read afterwards, yet
  // both must end in Moved, and both keep the Work that comes from the directory above.
  context.move_source(bibliography, context.query("Moved"));
  files.write("papers/deep/a.bib", entry("one") + entry("two"));
  context.update_source(bibliography);
  context.wait_updates();
  EXPECT_EQ(context.objects("Work and Moved"), (Ext{1, 2}));

  // Removing the nested file takes both of its objects with it, and its name is then unknown to
  // later calls.
  context.final_source(bibliography);
  context.wait_updates();
  EXPECT_EQ(context.count(), 0);
  EXPECT_EQ(error_of([&] { context.update_source(bibliography); }),
            "Unknown source: " + bibliography);
}

TEST_F(Sources, AreFoundFromTheirObjects) {
  const std::string a = files.write("a.bib", entry("one") + entry("two"));
  const std::string b = files.write("b.bib", entry("three"));
  context.import_file(a);
  context.import_file(b);
  // Objects 1 and 2 come from a.bib and 3 from b.bib, while this one has no source. A source is
  // "over" a set if it gave at least one of its objects, and "under" it if all its objects are in
  // the set: {1, 3, own} lacks 2, so only b.bib is under it.
  const ObjectId own = context.add("Mine");
  EXPECT_THAT(context.get_sources_over({1, 2, 3, own}), ElementsAre(a, b));
  EXPECT_THAT(context.get_sources_under({1, 3, own}), ElementsAre(b));

  TokenStream open = Syntax::from_string("open");
  // The command is accepted for an object without a source but launches nothing, so the single
  // launch counted below belongs to object 3.
  EXPECT_TRUE(context.cmd_source(own, open));
  EXPECT_THAT(platform.launched, IsEmpty());
  EXPECT_TRUE(context.cmd_source(3, open));
  EXPECT_EQ(platform.launched.size(), 1);
}

TEST_F(Sources, MayBeNamedRelativelyAndMovedOntoThemselves) {
  files.write("a.bib", entry("one"));
  context.import_file("a.bib");
  // The absolute name must be recognised as the source already imported under its relative one,
  // otherwise the list would hold two sources.
  context.import_file(files / "a.bib");
  context.relocate_source("a.bib", files / "a.bib");
  EXPECT_THROW(context.relocate_source("unknown.bib", "a.bib"), Failure);
  context.wait_updates();
  EXPECT_THAT(context.get_sources_all(), ElementsAre(files / "a.bib"));
  EXPECT_EQ(context.count(), 1);
}

// A directory moved onto one of its entries would move that entry into itself, and so on.
TEST_F(Sources, AreNotRelocatedInsideThemselves) {
  files.write("papers/a.bib", entry("one"));
  context.import_file("papers");
  EXPECT_THROW(context.relocate_source("papers", "papers/a.bib"), Failure);
  context.wait_updates();
  // The refusal must come before anything is changed: the directory, its entry and the object are
  // all still there.
  EXPECT_THAT(context.get_sources_all(), ElementsAre(files / "papers", files / "papers/a.bib"));
  EXPECT_EQ(context.count(), 1);
}

TEST_F(Sources, TakeTheirPendingWorkAlongWhenTheyAreRelocated) {
  context.import_file(files.write("b.bib", entry("replaced")));
  // Holding the lock keeps the import and the move of a.bib pending when the relocation comes. The
  // object of a.bib must then replace that of b.bib, be in Moved, and have b.bib as its source.
  const Lock lock;
  context.init_source(nullptr, files.write("a.bib", entry("one")), Prop::All());
  context.move_source("a.bib", context.query("Moved"));
  context.relocate_source("a.bib", "b.bib");
  context.wait_updates();
  EXPECT_EQ(context.objects(), Ext{object("one")});
  EXPECT_THAT(context.get_sources_over(context.objects("Moved")), ElementsAre(files / "b.bib"));
}

TEST_F(Sources, LeaveNothingBehindWhenRemovedInTheMiddleOfAnImport) {
  const Lock lock;
  context.init_source(nullptr, files.write("a.bib", entry("one") + entry("two")), Prop::All());
  context.move_source("a.bib", context.query("Moved"));
  context.final_source("a.bib");
  // The removal must also drop the queued steps of the import and of the move, or they would run
  // later for a source that is gone.
  EXPECT_EQ(context.nb_updates(), 0);
  EXPECT_FALSE(context.valid_obj(1) || context.valid_obj(2));
}

TEST_F(Sources, EndUpWithTheLatestOfTwoPendingReadings) {
  context.import_file(files.write("a.bib", entry("one", "year = 1")));
  const Lock lock;
  // The years go down, so that the right answer is the last one written and not merely the
  // largest.
  for (const char* fields : {"year = 3", "year = 2"}) {
    files.write("a.bib", entry("one", fields));
    context.update_source("a.bib");
  }
  context.wait_updates();
  EXPECT_EQ(context.count("year = 2"), 1);
}

TEST_F(Sources, NeverTouchTheObjectThatReusesTheIdentifierOfADeletedOne) {
  context.import_file(files.write("a.bib", entry("spam")));
  rule("ref is \"spam\"", ChangeKind::Rem);
  context.wait_updates();
  // The rest of the test depends on the new object taking identifier 1 from the deleted entry,
  // hence an assertion that stops it otherwise.
  ASSERT_EQ(context.add("Innocent"), 1);

  context.move_source("a.bib", context.query("Moved"));
  // The source is re-read first with its entry changed, then with that entry gone. If it still
  // held on to identifier 1, the first would rewrite "Innocent" and the second delete it.
  for (const std::string& contents : {entry("spam", "year = 1"), entry("other")}) {
    files.write("a.bib", contents);
    context.update_source("a.bib");
    context.wait_updates();
  }
  context.final_source("a.bib");
  context.wait_updates();
  EXPECT_EQ(context.objects(), Ext{1});
  EXPECT_EQ(context.description(1), "Innocent");
}

}  // namespace
}  // namespace velkaro
