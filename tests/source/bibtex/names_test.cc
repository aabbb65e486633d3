/*
 * Checks how author lists are shortened to last names and initials: first by fixed examples, many
 * with TeX accents or braces, then by comparing the routine for first names with a regular
 * expression over random strings.
 */
#include "source/bibtex/names.h"

#include <gtest/gtest.h>

#include <random>

#include "src/platform/pattern.h"

namespace velkaro::Bibtex_p {
namespace {

TEST(AuthorNames, AreAbbreviatedWithoutSplittingALetter) {
  // An "and" or a comma inside braces splits nothing, and AND in capitals is abbreviated like a
  // name. What follows a second comma, such as Jr, is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"Jean-Pierre Martin", "Martin, J.-P."},
      {"Martin , Jean Paul, Jr", "Martin, J. P."},
      {"Smith, John and A. B. Doe and others", "Smith, J. and Doe, A. B. and others"},
      {"Ann Sand AND Bo Andersen", "Andersen, A. S. A. B."},
      {" John Smith ", "Smith, J."},
      {"", ""},
      {R"(J{\"o}rg Knappen)", "Knappen, J."},
      {R"(J\"org M\"uller)", R"(M\"uller, J.)"},
      {R"({\"O}zg{\"u}r \'{E}mile \'E. X)", R"(X, {\"O}. \'{E}. \'E.)"},
      {R"(Fran\c cois S\o ren \AA ke Gon\c calves)", R"(Gon\c calves, F. S. \AA.)"},
      {R"(Carl Gau\ss and Micha\l Kowalski)", R"(Gau\ss, C. and Kowalski, M.)"},
      {R"(John\,Ronald\ Reuel\ Tolkien)", R"(Tolkien, J.\,R.\ R.)"},
      {"{Xerox Corporation}", "{Xerox Corporation}"},
      {"{Barnes and Noble, Inc.} and Charles {Van Loan}",
       "{Barnes and Noble, Inc.} and {Van Loan}, C."},
      {"René Émile É. Žižek", "Žižek, R. É. É."},
      {"Ren\xE9 \xC9mile X", "X, R. \xC9."},
  };
  for (const auto& [authors, expected] : cases) EXPECT_EQ(normalise_authors(authors), expected);
}

TEST(AuthorNames, PlainWordsAreCutAtTheirBoundaries) {
  // This pattern is the reference: a word of two or more characters becomes its first one and a
  // point, so "abc-XY" gives "a.-X.", while a single letter stays as it is.
  const Pattern word("\\b\\([^\\. \t-]\\)[^\\. \t-]*[^\\. \t-]\\b");
  const auto initial = [](const Pattern::Match& m) { return std::string(*m.groups[1]) + "."; };
  constexpr std::string_view alphabet = "abcXY1_ .-'~()";
  // The fixed seed gives the same strings on every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 5000; ++round) {
    std::string names(random() % 12, ' ');
    for (char& c : names) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(simpl_firstname(names), word.replace_all(names, initial)) << names;
  }
}

}  // namespace
}  // namespace velkaro::Bibtex_p
