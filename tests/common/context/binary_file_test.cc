/*
 * Checks that a context survives a save and a load, that damaged or inconsistent files are refused
 * with an error that names them, and that a failed save leaves whole files. The tests start from
 * the context that furnish() builds and mostly compare contexts through exported(), the lines of
 * the text form. A load that succeeds replaces the context of the fixture, while one that fails
 * must leave it untouched.
 */
#include "common/context/binary_file.h"

#include "common/lattice/objects.h"
#include "src/platform/serialiser.h"
#include "tests/common/context/library.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using Threads_common::Lock;

class BinaryFiles : public Library {
 protected:
  BinaryFiles() { furnish(); }
};

TEST_F(BinaryFiles, BringBackTheWholeContextExactly) {
  // Frees an identifier before the save; the last line of the test expects the loaded context to
  // hand it out again.
  context.remove_obj(context.add("Gone"));
  context.del_node(feature("Gone"));
  const Lock lock;
  // This move is still queued when the context is saved. The load must bring back the two pending
  // updates, and once they have run, both objects of a.bib have "Pending".
  context.move_source("papers/a.bib", context.query("Pending"));
  const Texts before = exported();
  // The working query is expected to be "all" after the load, so the place where the user stood is
  // not part of the file.
  context.go_to("Work");
  context.save("first");

  // Empties the context, so that what is found after the load can only come from the file.
  context.init();
  EXPECT_EQ(context.count(), 0);
  EXPECT_FALSE(context.entails(feature("Favourite"), feature("Good")));
  context.load("first");
  EXPECT_EQ(context.text(context.wq()), "all");
  EXPECT_EQ(context.nb_updates(), 2);
  EXPECT_EQ(exported(), before);
  // Saving what was loaded must give the same bytes, which would show a loss that the text export
  // does not.
  context.save("second");
  EXPECT_EQ(files.read("second.neb"), files.read("first.neb"));

  context.wait_updates();
  EXPECT_EQ(context.count("Pending"), 2);
  // Only "two" is tagged "Favourite", and the axiom makes it "Good" as well.
  EXPECT_EQ(context.count("Good"), 1);
  EXPECT_EQ(context.count("title contains {\"vit\""), 0) << "the word starts with its quote";
  // The years are 1995, 2000 and 1999, so only "one" is in the range.
  EXPECT_EQ(context.count("year in 1990 .. 1996"), 1);
  EXPECT_EQ(context.add("New"), 5) << "the identifier that was freed before the save";
}

TEST_F(BinaryFiles, KeepSourcesAndRulesShared) {
  context.save("saved");
  context.load("saved");
  // The well on old.bib was set up before the save, and it must still receive objects after the
  // load.
  tag(object("two"), "Old");
  context.wait_updates();
  EXPECT_THAT(files.read("old.bib"), HasSubstr("two"));

  context.final_well("old.bib");
  // Only the directory is relocated, yet b.bib must follow, so the loaded sources must still be
  // tied to their parent.
  context.relocate_source("papers", "moved");
  context.wait_updates();
  EXPECT_THAT(context.get_sources_over({object("three")}), ElementsAre(files / "moved/b.bib"));
  EXPECT_THAT(exported({ContextSection::Sources}), ElementsAre(HasSubstr("/moved\" Work")));
  const Lock lock;
  // The well is gone by now, so leaving "Old" must queue no update.
  tag(object("two"), "not Old");
  EXPECT_EQ(context.nb_updates(), 0);
}

TEST_F(BinaryFiles, ThatAreDamagedAreRefusedByNameAndChangeNothing) {
  context.save("good");
  const std::string good = files.read("good.neb");
  context.add("Unsaved");
  axiom("Unsaved", "Precious");
  const Texts before = exported();

  Texts damaged = {"", "src \"/tmp\" all\n", good + "x"};
  // The step grows with the position: every byte up to 8 is tried, then every second one, and from
  // 16 every third. The start of the file is covered fully and the rest at a bearable cost.
  for (std::size_t at = 0; at < good.size(); at += 1 + at / 8) {
    damaged.push_back(good.substr(0, at));
    damaged.push_back(good);
    // Flips one bit, the smallest damage there is.
    damaged.back()[at] ^= 1;
  }
  for (const std::string& bytes : damaged) {
    files.write("bad.neb", bytes);
    ASSERT_THAT(error_of<FormatError>([&] { context.load("bad"); }), StartsWith("bad.neb: "));
  }
  std::string claims_more = good;
  claims_more[frame_header_size - 5] = '\x40';  // the top byte of the length: 2^62 more bytes
  files.write("bad.neb", claims_more);
  EXPECT_EQ(error_of<FormatError>([&] { context.load("bad"); }), "bad.neb: the file is truncated");
  files.write("bad.neb", "");
  // At 2^40 bytes the file can hardly be read whole, so it has to be refused by its beginning.
  std::filesystem::resize_file("bad.neb", std::uintmax_t{1} << 40);  // zeros that take no room
  EXPECT_EQ(error_of<FormatError>([&] { context.load("bad"); }),
            "bad.neb: this file was not written by Velkaro");

  EXPECT_THAT(error_of<SystemError>([&] { context.load("missing"); }), StartsWith("missing.neb"));
  for (const std::string& name : files.special_files(".neb")) {
    // load adds the extension itself, so its four characters are cut off here.
    EXPECT_THAT(error_of<SystemError>([&] { context.load(name.substr(0, name.size() - 4)); }),
                StartsWith(name + ": Not a regular file but "));
  }
  // The unsaved object and axiom must have outlived all the refused loads.
  EXPECT_EQ(exported(), before);
  EXPECT_EQ(context.count("Precious"), 1);
}

// Files that no save writes, behind a sound frame: the context as it was saved, changed before it
// is saved again.
TEST_F(BinaryFiles, ThatSayWhatNoSaveWritesAreRefused) {
  const KindPtr<Source> source_kinds = Gneb::sources();
  const KindPtr<Well> well_kinds = Gneb::wells();
  const Components components{Gneb::feat(), *source_kinds, *well_kinds};
  const ObjectId two = object("two");
  using State = Workspace::State;
  const auto entry = [&](State& s, const std::string& name) -> SourceRegistry::Entry& {
    return s.sources.at(files / name);
  };
  // Each case breaks one rule of the saved state and gives the reason expected between the
  // parentheses of the error.
  const struct {
    std::string problem;
    std::function<void(State&)> change;
  } cases[] = {
      {"the sources' parents form a cycle",
       [&](State& s) { entry(s, "papers/a.bib").parent = entry(s, "papers/a.bib").source; }},
      {"the sources' parents form a cycle",
       [&](State& s) { entry(s, "papers").parent = entry(s, "papers/a.bib").source; }},
      {"a source is registered under another name",
       [&](State& s) {
         // The key of a map entry cannot be changed in place, so the entry is taken out, renamed
         // and put back.
         auto moved = s.sources.extract(files / "papers/b.bib");
         moved.key() = files / "papers/c.bib";
         s.sources.insert(std::move(moved));
       }},
      {"a source names an object that the context lacks",
       [&](State& s) {
         // The object leaves both the lattice and the entries, so that its source alone still
         // names it.
         Node::remove_obj(*s.objects.lattice.lattice, two);
         s.objects.entries.erase(two);
       }},
      {"a source and its objects do not name each other",
       [&](State& s) { entry(s, "papers/a.bib").source->unmade("two", two); }},
      {"a source and its objects do not name each other",
       [&](State& s) { s.objects.entries.at(two).source.reset(); }},
  };
  const Lock lock;
  context.save("good");
  for (const auto& [problem, change] : cases) {
    SCOPED_TRACE(problem);
    context.load("good");  // for the allocator of identifiers, which a removal changes
    State state = BinaryFile::load(components, "good.neb");
    change(state);
    UpdateQueue queue;
    // The changed state goes through the ordinary save, so its frame is valid and only a check of
    // the contents can refuse it.
    const Workspace changed(components, queue, std::move(state));
    BinaryFile::save(components, changed, "bad.neb");
    EXPECT_EQ(error_of<FormatError>([&] { context.load("bad"); }),
              "bad.neb: the file is damaged (" + problem + ")");
  }
}

TEST_F(BinaryFiles, AndTextFilesAreWholeWhicheverFileOperationFails) {
  const auto save = [&](const std::string& name) {
    context.export_({}, name);
    context.save(name);
  };
  // "old" and "new" keep the two contents that a file may have after a failed save. "saved" is
  // written once too, so that the set of file names is complete before it is recorded.
  save("old");
  context.add("New");
  save("new");
  save("saved");
  const Texts names = files.names();

  int failures = 0;
  while (true) {
    files.write("saved.ctx", files.read("old.ctx"));
    files.write("saved.neb", files.read("old.neb"));
    // Set just before the save, one operation further in each round.
    platform.fail_operation(failures + 1);
    const std::string error = error_of<SystemError>([&] { save("saved"); });
    // The failure was not reached, so the save has fewer operations than that and each of them has
    // been made to fail.
    if (platform.failure_pending()) break;

    SCOPED_TRACE("operation " + std::to_string(++failures));
    EXPECT_THAT(error, StartsWith("saved."));
    // Either content will do, because the text file may be finished before the binary one fails,
    // but a mixture will not.
    for (const std::string kind : {".ctx", ".neb"}) {
      EXPECT_THAT(files.read("saved" + kind),
                  testing::AnyOf(files.read("old" + kind), files.read("new" + kind)));
    }
    // No temporary file may be left behind.
    EXPECT_EQ(files.names(), names);
  }
  // Keeps the test from passing when hardly any operation was made to fail.
  EXPECT_GE(failures, 18);
}

}  // namespace
}  // namespace velkaro
