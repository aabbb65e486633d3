/*
 * Records the commands the launchers give to a fake platform, so no program is started, and checks
 * that spaces, quotes and shell signs in a name stay within one argument.
 */
#include "src/support/launchers.h"

#include <gmock/gmock.h>

#include "src/platform/error.h"
#include "tests/support/fake_platform.h"

namespace velkaro::Common {
namespace {

TEST(Launchers, GiveEachNameAsOneArgument) {
  FakePlatform platform;
  // The name and the search text go into Lisp strings, so quotes and backslashes gain a backslash.
  // Otherwise the quote in the second argument would end its string and "(evil)" would be run as
  // code.
  xemacs(R"(/a "b"\c)", R"(")) (evil)");
  mozilla("http://x/?a=$b&c");
  gqview("/it's `a`.jpg");
  xmms("/a b.mp3");
  acdsee_cygwin("/cygdrive/c/My Pictures/a.jpg");
  winamp_cygwin("/cygdrive/c/a.mp3");

  const std::vector<FakePlatform::Command> expected = {
      {"xemacs", "-eval", R"x((progn (find-file "/a \"b\"\\c") (search-forward "\")) (evil")))x"},
      {"mozilla", "-remote", "openurl(http://x/?a=$b&c)"},
      {"gqview", "-t", "/it's `a`.jpg"},
      {"xmms", "/a b.mp3"},
      {"/cygdrive/c/Program Files/ACD Systems/ACDSee Trial Version/ACDSee.exe", "/v",
       R"(C:\My Pictures\a.jpg)"},
      {"/cygdrive/c/Program Files/Winamp/winamp.exe", R"(C:\a.mp3)"},
  };
  EXPECT_EQ(platform.launched, expected);
}

TEST(Launchers, WindowsPaths) {
  EXPECT_EQ(cyg2win("/cygdrive/c/a/b/"), R"(C:\a\b)");
  EXPECT_EQ(cyg2win("/cygdrive/c/a//b"), R"(C:\a\\b)");
  // A slash at the end is dropped after a directory but stays for the root of a drive, and the
  // slash after the drive letter is required.
  EXPECT_EQ(cyg2win("/cygdrive/c/"), R"(C:\)");
  EXPECT_THROW(cyg2win("/cygdrive/c"), InvalidArgument);
}

}  // namespace
}  // namespace velkaro::Common
