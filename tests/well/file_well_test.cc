// What holds for every kind of well.
#include "interface/chains.h"
#include "tests/source/source_fixture.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Runs each test once per file extension, which chooses the kind of well that make returns.
class EveryWell : public testing::TestWithParam<std::string> {
 protected:
  // Something for each kind, and enough of it to take several writes.
  Well::Contents contents(const std::string& key) const {
    const std::string bib = sources.write("a.bib", "@misc{old, a = 1}@misc{new, a = 2}");
    Well::Contents all(50, {Token::Ident{"bibitem"}, Token::String{bib}, Token::String{key}});
    // Only the 100 added elements are file entries; the first 50 stay bibitem entries, so both
    // sorts are present whatever the kind of well takes.
    all.resize(150, {Token::Ident{"file"}, Token::String{"/music/" + key}});
    return all;
  }

  // Declared first, the fake platform is in force before the well is made and until after it is
  // destroyed.
  FakePlatform platform;
  ScratchDirectory sources;
  ScratchDirectory directory;
  const std::string name = "out." + GetParam();
  std::shared_ptr<Well> well = Gneb::wells()->make(directory / name);
};

TEST_P(EveryWell, IsWrittenOpenedMovedAndDeleted) {
  well->init(contents("old"));
  well->update(contents("new"));
  const std::string text = directory.read(name);
  EXPECT_THAT(platform.launched, SizeIs(1));

  // A failed move must leave the well at its old file, from which the next move starts.
  EXPECT_THROW(well->move(directory / "no/such"), SystemError);
  well->move(directory / "moved");
  Writer out;
  Gneb::wells()->save(out, *well);
  Reader in(out.payload());
  // The loaded well replaces the saved one and must still know the new path, which the update
  // below shows by writing to it.
  well = Gneb::wells()->load(in);
  EXPECT_THAT(directory.names(), ElementsAre("moved"));
  well->update(contents("new"));
  EXPECT_EQ(directory.read("moved"), text);

  for (const char* text : {"", "close", "open"}) {
    TokenStream command(text);
    well->cmd({}, command);
  }
  // The three commands together add exactly one launch.
  ASSERT_THAT(platform.launched, SizeIs(2));
  EXPECT_THAT(platform.launched[1].back(), testing::HasSubstr(directory / "moved"));

  well->final({});
  EXPECT_THAT(directory.names(), IsEmpty());
  // The file is already gone, so deleting it again is an error.
  EXPECT_THROW(well->final({}), SystemError);
}

TEST_P(EveryWell, MalformedContentsLeaveThePreviousFile) {
  directory.write(name, "previous");
  // Each rest spoils the file entry, by a missing path, a number, a key without a path or an
  // unknown option, and the bibitem lacks its key. So each kind meets an entry that it must
  // refuse.
  for (const char* rest : {"", "12", R"(-k "key")", R"(-x "key" "path")"}) {
    const Well::Contents broken{lex(std::string("file ") + rest), lex(R"(bibitem "path")")};
    EXPECT_THROW(well->update(broken), SyntaxError) << rest;
  }
  EXPECT_EQ(directory.read(name), "previous");
}

TEST_P(EveryWell, WhicheverFileOperationFailsOneVersionStaysWhole) {
  well->update(contents("new"));
  const std::string new_text = directory.read(name);
  well->update(contents("old"));
  const std::string old_text = directory.read(name);

  int failures = 0;
  // Each round fails the operation after the one that failed before. When an update succeeds, the
  // chosen number must lie beyond its last operation; if the failure is no longer pending, the
  // update met it and kept silent.
  for (bool done = false; !done;) {
    // Writing through a plain stream restores the old text without using up the platform's count.
    directory.write(name, old_text);
    const Well::Contents next = contents("new");
    platform.fail_operation(failures + 1);
    try {
      well->update(next);
      done = true;
      EXPECT_TRUE(platform.failure_pending()) << "a failure was not reported";
    } catch (const SystemError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(name));
      ++failures;
    }
    // After a failure either text may stand, as it can strike before or after the new file takes
    // the name, but never a mixture.
    EXPECT_THAT(directory.read(name), AnyOf(new_text, done ? new_text : old_text));
    // No temporary file may stay behind, even after a failure.
    EXPECT_THAT(directory.names(), ElementsAre(name));
  }
  // Makes sure that the loop really went through at least seven failing operations.
  EXPECT_GT(failures, 6);
}

// The extension serves as the name of each instance in place of its index.
INSTANTIATE_TEST_SUITE_P(, EveryWell, testing::Values("bib", "gqv", "m3u"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace velkaro
