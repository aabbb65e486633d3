// A bookmarks page read while memory runs out, at each of its allocations in turn: the reading
// fails as a whole, leaks nothing, and the next one reads the page as if nothing had happened.
#include <gmock/gmock.h>

#include <new>
#include <string_view>
#include <utility>

#include "source/bookmarks.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {
namespace {

std::vector<std::string> titles(const std::string& path) {
  std::vector<std::string> found;
  Bookmarks::get_parts(path, [&](RecordPart part) { found.push_back(part.preview); });
  return found;
}

TEST(BookmarksOutOfMemory, AReadingThatFailsLeavesNothingBehind) {
  if (!FailingAllocations::available()) GTEST_SKIP();
  ScratchDirectory directory;
  // A page read through the table of a single-byte encoding, and one through the converter of a
  // multi-byte one, mended where it stops.
  const std::pair<std::string_view, std::string_view> pages[] = {
      {"<META CONTENT=\"text/html; charset=x-mac-roman\">\n<!-- a\n comment -->"
       "<DL><p><DT><H3>Caf\x8e</H3><DL><p>\n<DT><A HREF=\"u\">\xd2T\x8e\xd3</A>\n</DL>",
       "\u201cT\u00e9\u201d"},
      {"<meta charset=shift_jis><TITLE><!--</TITLE><DL><DT><A HREF=\"~u\">\x82\xa0\x85\x9f\x80</A>",
       "\u3042\ufffd\u0080"},
  };
  for (const auto& [page, title] : pages) {
    const std::string path = directory.write("b.html", page);
    const std::vector<std::string> expected = {std::string(title)};
    ASSERT_EQ(titles(path), expected);  // and the pattern is made, once for all
    FailingAllocations::expect_each_failure_left_behind_nothing([&] { return titles(path); },
                                                                expected);
  }
}

}  // namespace
}  // namespace velkaro
