/*
 * Checks the file lists that wells write for several extensions: their order, their form on
 * different systems and the paths they leave out. The helper written lexes the contents, updates a
 * new well chosen by the extension and returns the text of its file.
 */
#include "interface/chains.h"
#include "tests/source/source_fixture.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class FileList : public SourceFixture {
 protected:
  std::string written(const std::string& name, const Strings& contents) {
    Well::Contents tokens;
    for (const std::string& content : contents) tokens.push_back(lex(content));
    // Each call replaces reports, so a test sees those of its latest update only.
    reports = reports_of([&] { Gneb::wells()->make(directory / name)->update(tokens); });
    return directory.read(name);
  }
};

TEST_F(FileList, SortsTheFilesByKeyAndPathAndSkipsTheRest) {
  // Of two keys the last counts: with "!" the path /z comes first, as that sorts before a slash,
  // while "~" would put it last. The empty key leaves /a in its place by path.
  EXPECT_EQ(written("a.m3u", {R"(file "/é")", "", "bookmark", R"(bibitem "/x" "k")", R"(file "/b")",
                              R"(file -k "" "/a")", R"(file -k "~" -k "!" "/z" more)"}),
            "/z\n/a\n/b\n/é\n");
  EXPECT_EQ(written("a.m3u", {R"(file -k "a" "bc")", R"(file -k "ab" "c")"}), "c\nbc\n");
}

TEST_F(FileList, FollowsTheConventionsOfTheSystem) {
  const Strings contents{R"(file "/cygdrive/c/my/a.jpg")"};
  EXPECT_EQ(written("a.gqv", contents),
            "#GQview collection\n#created with GQview version 1.0.2\n#geometry: 527 216 440 450\n"
            "\"/cygdrive/c/my/a.jpg\"\n#end\n");
  // Here the drive path turns into a Windows one, and the ais list quotes it while the m3u list
  // does not.
  platform.system = "Cygwin";
  EXPECT_EQ(written("a.ais", contents), "\"C:\\my\\a.jpg\"\n");
  EXPECT_EQ(written("a.m3u", contents), "C:\\my\\a.jpg\n");
  platform.system = "Other";
  EXPECT_EQ(written("a.gqv", contents), "\"/cygdrive/c/my/a.jpg\"\n");
}

TEST_F(FileList, LeavesOutAPathThatWouldBreakItsLines) {
  const Strings contents{R"(file "/new\nline")", R"(file "/12\" single")", R"(file "/plain")"};
  EXPECT_EQ(written("a.m3u", contents), "/12\" single\n/plain\n");
  EXPECT_THAT(reports, ElementsAre(HasSubstr(R"("/new\nline")")));
  // A double quote harms only a list that quotes its paths, so this one drops two files where the
  // m3u list dropped one.
  EXPECT_THAT(written("a.gqv", contents), EndsWith("450\n\"/plain\"\n#end\n"));
  EXPECT_THAT(reports, ElementsAre(HasSubstr("single"), HasSubstr("line")));
}

}  // namespace
}  // namespace velkaro
