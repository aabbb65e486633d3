#include "src/logic/sentence.h"

#include <gtest/gtest.h>

#include "tests/src/logic/in_text.h"

namespace velkaro {
namespace {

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
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "a")"), R"(contains "a")");
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "a")", {R"(is "ab")"}), "");
  EXPECT_EQ(L::gen(R"(c "a")", R"(c "ab")"), "");
}

}  // namespace
}  // namespace velkaro
