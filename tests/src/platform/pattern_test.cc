/*
 * Checks a regular expression class against fixed texts: what a search finds first, which
 * expressions throw, and how pieces are cut out or replaced. In the dialect that the table fixes,
 * grouping, alternation and counting need a backslash, so plain brackets, bars and braces are
 * ordinary text. Search results carry a start offset and a list of groups, and replace_all hands
 * the same kind of match to its callback.
 */
#include "src/platform/pattern.h"

#include <gmock/gmock.h>

#include "src/platform/error.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Pattern, Dialect) {
  const struct {
    std::string_view expression, text, first_match;
  } cases[] = {
      {"(a|b){2}", "ab (a|b){2}", "(a|b){2}"},
      {R"(\(ab\|c\)+)", "xabcabd", "abcab"},
      {R"(\blog\b.)", "analog, logic, log!", "log!"},
      {"^b.*$", "ab\nbc\nd", "bc"},
      {"ab?c+", "accc", "accc"},
      {"a*?b", "aab", "aab"},
      {"xa+?", "xaa", "xaa"},
      {"*a", "a*a", "*a"},
      {R"([\n]+)", "a\nn\\", "n\\"},
      {"[]a-c-]+", "x]b-", "]b-"},
      {"[^a-z]", "ab\xff", "\xff"},
      {"[[:alpha:]]", "b:]", ":]"},
      {R"(\.\d\*)", "x1 .d*", ".d*"},
      {"a\\", "a\\", "a\\"},
      {"caf..", "un café", "café"},
      {"A", "a", "(none)"},
  };
  for (const auto& [expression, text, first_match] : cases) {
    const auto match = Pattern(expression).search(text);
    // Group 0 is the whole match. A search that finds nothing is shown as "(none)", which the last
    // row expects because case counts.
    EXPECT_EQ(match ? *match->groups[0] : "(none)", first_match) << expression;
    EXPECT_EQ(Pattern(expression).found_in(text), match.has_value()) << expression;
  }
}

TEST(Pattern, RefusesWhatIsNotWellFormed) {
  for (const char* expression : {"[a", "[", "[^", "[z-a]", R"(\(a)", R"(a\))"}) {
    EXPECT_THROW(Pattern{expression}, Failure) << expression;
  }
}

TEST(Pattern, SearchesFromAPositionWithinTheWholeText) {
  // Position 4 is the 'a' of "ba2". The 'b' before it still counts, so \b fails there and the
  // match is "a3" at offset 7 of the whole text. The optional group took no part and is nullopt,
  // not an empty string.
  const auto match = Pattern(R"(\(x\)?\b\(a.\))").search("a1 ba2 a3", 4);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->begin, 7);
  EXPECT_THAT(match->groups, ElementsAre("a3", std::nullopt, "a3"));
}

TEST(Pattern, SplitsAndReplaces) {
  EXPECT_THAT(Pattern("/").split("/a//b/"), ElementsAre("a", "", "b"));
  // An expression that can match nothing does not cut between 'a' and 'b'; the two commas make one
  // cut.
  EXPECT_THAT(Pattern(",*").split("ab,,c"), ElementsAre("ab", "c"));
  EXPECT_THAT(Pattern("/").split(""), IsEmpty());
  const auto bracketed = [](const Pattern::Match& m) {
    return "<" + std::string(*m.groups[0]) + ">";
  };
  EXPECT_EQ(Pattern("b+").replace_all("abbcb", bracketed), "a<bb>c<b>");
  EXPECT_EQ(Pattern("x*").replace_all("ab", bracketed), "<>a<>b<>");
}

}  // namespace
}  // namespace velkaro
