/*
 * Checks formulas about text: a whole value, or a piece that it contains, begins with or ends
 * with, where a brace ties that side of the piece to a word border. Short tables fix the syntax,
 * entailment, features and generalisation. The last test then compares entailment on long random
 * texts with contained, a plain scan that serves as the reference, under two parameter sets.
 */
#include "src/logic/sentence.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/src/logic/in_text.h"

namespace velkaro {
namespace {

// normalize_is cuts a value at the first '#', as the syntax cases show for "is" but not for
// "contains". The words function yields a shown pattern of the first two characters, tied at its
// start, and a hidden empty one.
constexpr Sentence::Param param = {
    .normalize_is = [](std::string_view s) { return std::string(s.substr(0, s.find('#'))); },
    .normalize = lower_case,
    .separator = [](char c) { return c == ' '; },
    .words = [](const std::string& s) -> Logic::Flagged<Sentence::WordPattern> {
      return {{true, {true, s.substr(0, 2), false}}, {false, {true, "", true}}};
    },
};
using L = InText<Sentence::Make<param>>;

TEST(Sentence, Syntax) {
  const TextPairs cases = {
      {R"(is "Ab#c" })", R"(is "Ab" / })"},
      {R"(c {"Ab#c"})", R"(contains {"Ab#c"})"},
      {R"(begin {"a")", R"(beginswith {"a")"},
      {R"(e "a"})", R"(endswith "a"})"},
      {R"(i "a")", R"(- / i"a")"},
      {"except", "- / except"},
      {R"(is {"a")", "Syntax error: string expected after: is"},
      {"cont {}", "Syntax error: string expected after: cont"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(L::parse(text), expected);
}

// In "John Smithson Smith" the piece {"smith"} fails inside "smithson" but holds for the last
// word. The ends of a "contains" text are no word borders, since more letters may surround it: "a
// b" entails "a"} because of the space, but not {"a".
TEST(Sentence, Entailment) {
  const struct {
    std::string f;
    std::vector<std::string> entailed, not_entailed;
  } cases[] = {
      {R"(is "John Smithson Smith")",
       {R"(is "john smithson smith")", R"(c {"smith"})", R"(c "mit")", R"(c "son"})", R"(c {""})",
        R"(b {"john"})", R"(e {"SMITH"})"},
       {R"(is "John")", R"(c {"mit")", R"(c "mit"})", R"(b "joh"})", R"(b "smith")", R"(e {"ith")",
        R"(e "x john smithson smith")"}},
      {R"(c {"smith"})", {R"(c "smi")", R"(c "th"})"}, {R"(is "smith")", R"(b "s")", R"(e "h")"}},
      {R"(c "a b")", {R"(c "a"})", R"(c {"b")"}, {R"(c {"a")", R"(c "b"})"}},
      {R"(b "john")", {R"(c "oh")", R"(b "jo")"}, {R"(b {"john")", R"(e "n")"}},
      {R"(e "smith")", {R"(e "th")"}, {R"(e "th"})", R"(b "s")"}},
  };
  for (const auto& [f, entailed, not_entailed] : cases) {
    for (const std::string& g : entailed) EXPECT_TRUE(L::entails(f, g)) << f << " and " << g;
    for (const std::string& g : not_entailed) EXPECT_FALSE(L::entails(f, g)) << f << " and " << g;
  }
}

TEST(Sentence, FeaturesAndGeneralisation) {
  EXPECT_EQ(L::features(R"(is "John")"), R"(contains ""; (is "John"); contains {"Jo")");
  EXPECT_EQ(L::features(R"(c "John")"), "");
  // Equal formulas generalise to themselves unless a known formula entails the result, as "ab"
  // does for "a". Different pieces give nothing, even when one contains the other.
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "a")"), R"(contains "a")");
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "a")", {R"(is "ab")"}), "");
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "ab")"), "");
}

constexpr Sentence::Param param_with_ends = {
    .normalize_is = param.normalize_is,
    .normalize = lower_case,
    .separator = [](char c) { return c == ' ' || c == ','; },
    .words = param.words,
    .key_word_ends = true,
};

// Whether y is in x where their anchors allow, read position by position.
bool contained(const Sentence::Param& p, const Sentence::Formula& x, const Sentence::Formula& y) {
  const std::string& text = x.normalized;
  const std::string& piece = y.normalized;
  // The bound lets an empty piece match at the very end of the text as well.
  for (std::size_t i = 0; i + piece.size() <= text.size(); ++i) {
    const std::size_t end = i + piece.size();
    if (text.compare(i, piece.size(), piece) != 0) continue;
    // At the edge of x there is no neighbouring character to look at, so x's own anchor decides
    // whether a word can start or end there. A failed anchor only moves the scan on, as a later
    // occurrence may still fit.
    if (y.anchored_start && !(i == 0 ? x.anchored_start : p.separator(text[i - 1]))) continue;
    if (y.anchored_end && !(end == text.size() ? x.anchored_end : p.separator(text[end]))) continue;
    return true;
  }
  return false;
}

// A long value is looked up in an index of its words, which must answer as reading it would: on
// runs of separators, repeated words, pieces that cross words or stop inside one, at both ends.
TEST(Sentence, LongValuesAnswerAsReadingThemDoes) {
  // The fixed seed repeats the same sequence, so that a failure can be reproduced.
  std::mt19937 dice(11);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(dice);
  };
  for (const Sentence::Param* p : {&param, &param_with_ends}) {
    // Few letters make many repeated words and runs of separators; the capital B also brings in
    // normalisation.
    for (const std::string_view letters : {"ab ", "aB ,", "abcdefgh  ,"}) {
      std::string text;
      while (text.size() < 9000) text += letters[below(letters.size())];
      // The copy makes 14000 characters in which the first 5000 occur twice, so many pieces have
      // distant second occurrences.
      text += text.substr(0, 5000);
      // A value is anchored at both ends, a piece of text at neither.
      std::vector<Sentence::Formula> subjects;
      for (const char* keyword : {"is ", "c "}) {
        TokenStream read = Syntax::from_string(keyword + Syntax::stringizer({Token::String{text}}));
        subjects.push_back(*Sentence::parse(*p, read));
      }
      for (int round = 0; round < 3000; ++round) {
        // The start lies inside the text, so the piece is never empty, though near the end it may
        // be shorter than asked for.
        std::string piece = text.substr(below(text.size()), 1 + below(round % 3 == 0 ? 40 : 6));
        // One changed letter gives pieces that may occur nowhere. The next two lines instead take
        // a piece of the same length from the end or the start, where the anchors of x matter.
        if (round % 5 == 0) piece[below(piece.size())] = letters[below(letters.size())];
        if (round % 7 == 0) piece = text.substr(text.size() - piece.size());
        if (round % 11 == 0) piece = text.substr(0, piece.size());
        // Four rounds in a row go through all the anchors: both sides, end only, start only, none.
        const std::string query = std::string("c ") + (round % 2 == 0 ? "{" : "") +
                                  Syntax::stringizer({Token::String{piece}}) +
                                  (round % 4 < 2 ? "}" : "");
        TokenStream stream = Syntax::from_string(query);
        const Sentence::Formula y = *Sentence::parse(*p, stream);
        for (const Sentence::Formula& x : subjects) {
          EXPECT_EQ(Sentence::entails(*p, x, y), contained(*p, x, y))
              << (x.keyword == Sentence::Keyword::is ? "is, " : "c, ") << query;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velkaro
