/*
 * Exercises the directory source on real files and symbolic links: which entries it announces,
 * when it announces one again, and how it takes a move or a link. The fixture's kind passes over
 * names that end in "~". A test writes entries, makes a source, calls init() for the first
 * announcements and then compares what update() returns as the directory changes.
 */
#include "source/dir.h"

#include <filesystem>

#include "src/platform/files.h"
#include "tests/source/source_fixture.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Directory : public SourceFixture {
 protected:
  Directory() {
    kind = Dir::Make({[](const std::string& path) { return !path.ends_with("~"); }, {}});
  }

  Update announced(std::string_view name) const {
    std::string path = directory / name;
    return update::Init_source{directory.path(), std::move(path)};
  }

  // Every directory that the engine would come to from this one.
  Strings walk(const std::string& root) const {
    Strings found{root};
    // The list grows while it is walked, so it is indexed afresh at each step. The bound of 100
    // turns an endless circle of links into a failed comparison.
    for (std::size_t i = 0; i < found.size() && i < 100; ++i) {
      for (const Update& update : kind->make(directory / found[i])->init()) {
        const std::string& name = std::get<update::Init_source>(update).name;
        // Takes off the fixture's directory and the slash after it, so "<directory>/root/a"
        // becomes "root/a".
        if (is_directory(name)) found.push_back(name.substr(directory.path().size() + 1));
      }
    }
    return found;
  }
};

TEST_F(Directory, AnnouncesEachEntryOnce) {
  for (const char* name : {"a", "b/c", "d~"}) directory.write(name, "");
  EXPECT_EQ(error_of([&] { kind->make(directory / "a"); }), "Dir.make: invalid path");
  source = kind->make(directory.path());
  EXPECT_THAT(source->init(), UnorderedElementsAre(announced("a"), announced("b")));

  load(saved());
  // An entry that goes and comes back is not announced twice: "a" stays known across the update at
  // which it was missing.
  remove_file(directory / "a");
  directory.write("e", "");
  EXPECT_THAT(source->update(), ElementsAre(announced("e")));
  directory.write("a", "");
  EXPECT_THAT(source->update(), IsEmpty());
}

// Memory ran out before the sources of two entries were registered: the next update announces
// them again, and only them, though a saved directory no longer says that it was cut short.
TEST_F(Directory, AnnouncesAnEntryLeftOutAgainAtTheNextUpdate) {
  for (const char* name : {"a", "b", "c"}) directory.write(name, "");
  source = kind->make(directory.path());
  source->init();
  source->unannounced(directory / "a");
  source->unannounced(directory / "c");
  EXPECT_TRUE(source->awaits());
  load(saved());
  EXPECT_FALSE(source->awaits());
  EXPECT_THAT(source->update(), UnorderedElementsAre(announced("a"), announced("c")));
  EXPECT_THAT(source->update(), IsEmpty());

  source->unannounced(directory / "b");
  EXPECT_THAT(source->update(), ElementsAre(announced("b")));
  EXPECT_FALSE(source->awaits());
}

TEST_F(Directory, TakesItsEntriesAlongWhenMoved) {
  directory.write("old/a", "");
  source = kind->make(directory / "old/");
  source->init();
  // The move changes paths only. The trailing slash of "old/" leaves no doubled slash in them, and
  // the files are renamed further down.
  EXPECT_THAT(source->move(directory / "new"),
              ElementsAre(update::Relocate_source{directory / "old/a", directory / "new/a"}));
  EXPECT_THAT(source->update(), IsEmpty());  // there is no such directory yet
  rename_file(directory / "old", directory / "new");
  EXPECT_THAT(source->update(), IsEmpty());
}

TEST_F(Directory, FollowsLinksButNeverInACircle) {
  for (const char* name : {"root/a/x", "root/b/x", "outside/deep/x"}) directory.write(name, "");
  const std::pair<const char*, const char*> links[] = {
      {"root/self", "."},        {"root/a/up", ".."},
      {"root/a/top", "/"},       {"root/a/to_b", "../b"},
      {"root/b/to_a", "../a"},   {"root/out", "../outside/deep"},
      {"outside/deep/up", ".."}, {"outside/deep/back", "../../root"},
  };
  for (const auto& [link, target] : links)
    std::filesystem::create_symlink(target, directory / link);
  // A link is left out when it leads to a directory that holds the one being read, or back to one
  // passed on the way. So root/a/to_b is listed, but not its to_a, which would return to root/a.
  EXPECT_THAT(walk("root"), UnorderedElementsAre("root", "root/a", "root/b", "root/a/to_b",
                                                 "root/b/to_a", "root/out"));
}

}  // namespace
}  // namespace velkaro
