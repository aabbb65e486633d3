/*
 * Checks how features are read, printed, combined and compared, and which keys they offer for
 * lookup. The first tests use tables of real features. The Laws tests check general rules over a
 * set of generated features, closed in part under what they imply. Terms and their axioms are
 * shared state, so that fixture resets them before and after each test.
 */
#include "interface/description_logic.h"

#include <gmock/gmock.h>

#include <map>

#include "src/logic/term.h"
#include "src/support/text.h"
#include "tests/support/random_features.h"

namespace velkaro {
namespace {

const Feat& feat = Gneb::feat();
using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(DescriptionLogic, RealFeaturesPrintAndReadBack) {
  // The attribute decides the case of a text: words are capitalised for author and title, made
  // lower case for keywords and event, and left alone for file. Ranges are printed in their
  // shortest form, so a date in one day becomes an equality.
  const Cases cases = {
      {"?", "?"},
      {"author", "author"},
      {R"(author is "jean-PIERRE dupont and o'neil,m.")",
       R"(author is "Jean-pierre Dupont And O'neil,M.")"},
      {R"(author c {"Gödel"})", R"(author contains {"Gödel"})"},
      {R"x(title is "l'été: the \"TeX\" (way)")x", R"x(title is "L'été: The \"tex\" (Way)")x"},
      {"note is \"caf\xe9\\\\\tx\"", "note is \"Caf\xe9\\\\\\tX\""},
      {R"(keywords is "Logic; FCA")", R"(keywords is "logic; fca")"},
      {R"(event is "ICFCA - Day 1")", R"(event is "icfca - day 1")"},
      {R"(file is "/My Papers/a.PDF")", R"(file is "/My Papers/a.PDF")"},
      {R"(html b "http://X")", R"(html beginswith "http://X")"},
      {"date in 12 jan 2005", "date = 12 jan 2005"},
      {"date in feb 2004 .. 2005", "date in feb 2004 .. 2005"},
      {"time in 09:05 ..", "time > 9:5"},
      {"year=199*", "year = 199*"},
      {"level in -20 .. -3", "level in -20 .. -3"},
      {"'To read' < may 2005", "'To read' < may 2005"},
      {"'Urgent'", "Urgent"},
  };
  for (const auto& [typed, printed] : cases) {
    EXPECT_EQ(text_of(feature(typed)), printed);
    EXPECT_EQ(feature(printed), feature(typed));
  }
  // Each of these gives an attribute a value of the wrong kind, such as a number for author or a
  // month for year.
  for (const char* wrong : {R"(date is "x")", "author = 1", R"(Term is "x")", "year = jan 2005"}) {
    EXPECT_THROW(feature(wrong), SyntaxError) << wrong;
  }
}

// The word patterns that a text implies, in order. The hidden ones stand in parentheses.
std::string patterns_of(const std::string& text) {
  Texts patterns;
  for (const auto& [shown, f] : feat.features(feature(text))) {
    const std::string printed = text_of(f);
    const std::size_t start = printed.find_first_of("{\"");
    // Skips features without a text, such as a bare attribute, and the one that any text implies.
    if (start == std::string::npos || printed.ends_with(R"(contains "")")) continue;
    // Cuts off the attribute and the operator: author contains {"Smith, J."} becomes {Smith, J.}.
    // A brace marks an end of the word that the pattern is tied to, so {x fits the start only.
    std::string pattern = printed.substr(start);
    std::erase(pattern, '"');
    patterns.push_back(shown ? pattern : "(" + pattern + ")");
  }
  return join(patterns, " | ");
}

TEST(DescriptionLogic, EachKindOfTextHasItsOwnWords) {
  // An author text is split into names, keywords into entries, and an event or a file into its
  // leading parts. Of the title, the words from and old yield no pattern.
  const Cases cases = {
      {R"(author is "Smith, J. and Éluard")", "{Éluard} | {Smith, J.} | ({É) | ({S)"},
      {R"(keywords is "a café ;, x")",
       "{x} | {x | {a café} | {a café | x} | a café} | ({x) | ({a) | (é}) | (x})"},
      {R"(event is "Conf - Workshop - Day 1")", "{conf | {conf - workshop"},
      {R"(file is "/data//papers/a.b.pdf")",
       ".pdf | /data//papers/a.b.pdf | {/data | {/data//papers"},
      {R"(url is "ftp:a.org/x")", ".org/x | {ftp:a.org"},
      {R"(title is "Logic navigation from old notes")",
       "{Notes | {Navigation | {Logic | ({N) | ({L)"},
  };
  for (const auto& [text, patterns] : cases) EXPECT_EQ(patterns_of(text), patterns);
}

TEST(DescriptionLogic, CombinesFeaturesOfOneAttribute) {
  // The two open ranges meet in one closed range.
  EXPECT_EQ(feat.conj(feature("date > 2004"), feature("date < may 2005")),
            feature("date in 2004 .. may 2005"));
  // A bare attribute adds nothing to a value of it, while features of two attributes do not merge
  // into one.
  EXPECT_EQ(feat.add(feature("year"), feature("year = 1")), feature("year = 1"));
  EXPECT_EQ(feat.add(feature("year = 1"), feature("size = 1")), std::nullopt);
  EXPECT_EQ(feat.sub(feature("year = 1"), feature("year")), std::nullopt);
  // The range 1 .. 3 is the narrowest that covers both years. With year = 2 as the third argument
  // nothing is left, since that range holds for 2 as well.
  EXPECT_EQ(feat.gen(feature("year = 1"), feature("year = 3"), {}), descr("year in 1 .. 3"));
  EXPECT_EQ(feat.gen(feature("year = 1"), feature("year = 3"), descr("year = 2")), Features());
  EXPECT_EQ(feat.bot(), std::nullopt);
}

// What the lattice relies on, over generated features and all that they imply.
class Laws : public testing::TestWithParam<unsigned> {
 protected:
  // The seed fixes the features, so a failure can be repeated. The axioms come first, because they
  // decide what the features added afterwards imply. The set may pass 700, as all the features
  // that the last one implies are added with it.
  Laws() {
    RandomFeatures random(GetParam());
    Term::init();
    for (int i = 0; i < 5; ++i) {
      const Feature premise = feature(random.term());
      feat.axiom(premise, feature(random.term()));
    }
    while (features.cardinal() < 700) {
      const Feature f = random.any();
      features.add(f);
      for (const auto& [shown, g] : feat.features(f)) features.add(g);
    }
  }
  // Drops the axioms, which would otherwise change entailment in the tests that follow.
  ~Laws() override { Term::init(); }

  // The result includes f itself, as a feature entails itself.
  Features entailed_by(const Feature& f) const {
    Features entailed;
    for (const Feature& g : features) {
      if (feat.entails(f, g)) entailed.push_back(g);
    }
    return entailed;
  }

  LSet<Feature> features;
};

TEST_P(Laws, AFeatureReadsBackAndEntailsItselfAndItsFeatures) {
  for (const Feature& f : features) {
    ASSERT_EQ(feature(text_of(f)), f);
    ASSERT_TRUE(feat.entails(f, f)) << text_of(f);
    for (const auto& [shown, g] : feat.features(f)) {
      ASSERT_TRUE(feat.entails(f, g)) << text_of(f) << " and " << text_of(g);
    }
  }
}

TEST_P(Laws, EntailmentIsTransitive) {
  std::map<Feature, LSet<Feature>> above;
  // All the sets are built first, so that transitivity becomes inclusion: if f entails g, nothing
  // that g entails may be missing from what f entails.
  for (const Feature& f : features) above[f] = LSet<Feature>::of_list(entailed_by(f));
  for (const auto& [f, entailed] : above) {
    for (const Feature& g : entailed) {
      ASSERT_THAT(above[g].subtract(entailed), testing::ElementsAre())
          << text_of(f) << " and " << text_of(g);
    }
  }
}

TEST_P(Laws, AFeatureOffersTheKeyThatAnEntailedOneNeeds) {
  for (const Feature& f : features) {
    Texts offered;
    feat.offers(f, [&](std::string_view key) { offered.emplace_back(key); });
    for (const Feature& g : entailed_by(f)) {
      // The needed key may be just the beginning of an offered one. A feature that entails g
      // without offering such a key could not be found by it.
      ASSERT_THAT(offered, testing::Contains(testing::StartsWith(feat.need(g))))
          << text_of(f) << " and " << text_of(g);
    }
  }
}

// The end of the range is excluded, so the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, Laws, testing::Range(1U, 5U));

// A text of a single word offers keys at its start and at each of its dots, wherever they are.
TEST(DescriptionLogic, AUrlOffersTheKeysOfAllItsDots) {
  // The dots stand in the middle of a word, at its very start and at its very end, as in "ab.".
  // The last case has its match at the start of a text of several words.
  const Cases entailments = {
      {R"(url is "http://b.org/x/y")", R"(url contains ".org/x")"},
      {R"(url contains {"http://b.org/x")", R"(url contains ".org/x")"},
      {R"(url contains {"http://b.org/x")", R"(url contains {"http://b")"},
      {R"(file is ".a/b")", R"(file contains ".a/")"},
      {R"(file is "a.b/c")", R"(file contains ".b/")"},
      {R"(file is "ab.")", R"(file contains ".")"},
      {R"(event is "day 1 - x.y")", R"(event contains {"day 1")"},
  };
  for (const auto& [f, g] : entailments) {
    // Asserted first, since a key has to be offered only where the entailment holds.
    ASSERT_TRUE(feat.entails(feature(f), feature(g))) << f << " and " << g;
    Texts offered;
    feat.offers(feature(f), [&](std::string_view key) { offered.emplace_back(key); });
    EXPECT_THAT(offered, testing::Contains(testing::StartsWith(feat.need(feature(g)))))
        << f << " and " << g;
  }
}

}  // namespace
}  // namespace velkaro
