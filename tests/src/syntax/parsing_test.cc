/*
 * Runs parsers on short texts and compares what they return, what they leave unread and what they
 * say on failure. The outcome helper turns these into one string, so a table of text pairs can
 * hold successes and errors alike. Propositions are built as bracketed text, which makes the
 * grouping visible. The later tests cover fixed token sequences, repetition, command options and
 * splitting into words.
 */
#include "src/syntax/parsing.h"

#include <gmock/gmock.h>

#include "src/support/text.h"
#include "src/syntax/prop_parser.h"
#include "tests/support/errors.h"
#include "tests/support/tokens.h"

namespace velkaro::Syntax {
namespace {

using Text = std::string;

// What a parser makes of a text, then what it left unread; or its message.
Text outcome(const Text& text, auto parser) {
  TokenStream stream = from_string(text);
  try {
    const Text result = parser(stream);
    // Unread tokens follow a slash, as in "yes / x", so a parser that stops early is told apart
    // from one that took the whole text.
    return stream.at_end() ? result : result + " / " + stringizer(list_of_stream(stream));
  } catch (const SyntaxError& error) {
    return error.what();
  }
}

std::optional<Text> parse_atom(TokenStream& stream) {
  // Takes a token only if it is a Term, so a lower-case word such as c stays in the stream.
  const auto term = stream.take<Token::Term>();
  return term ? std::optional(term->text) : std::nullopt;
}

Text tree(TokenStream& stream) {
  // Gives the parser its six words, the results for all and none, the builders for not, and, or,
  // and the parser for atoms.
  const prop_syntax<Text> syntax = {
      {"all", "none", "and", "except", "or", "not"},
      "1",
      "0",
      [](const Text& a) { return "!" + a; },
      [](const Text& a, const Text& b) { return "(" + a + "&" + b + ")"; },
      [](const Text& a, const Text& b) { return "(" + a + "|" + b + ")"; },
      parse_atom};
  return parse_prop(syntax, stream).value_or("nothing");
}

TEST(ParseProp, Grammar) {
  // "or" binds tighter than "and", so "A and B or C" is A&(B|C), and chains group to the right.
  // "except" acts as "and not". Once an operator, a "not" or an opening bracket has been read,
  // something must follow, or it is an error; a text that starts with none of these leaves the
  // stream as it was.
  const std::pair<Text, Text> cases[] = {
      {"A and B and C", "(A&(B&C))"},
      {"A or B or C", "(A|(B|C))"},
      {"A and B or C", "(A&(B|C))"},
      {"not A or B and C", "((!A|B)&C)"},
      {"A except B and C", "(A&(!B&C))"},
      {"A except B except not C", "(A&(!B&!!C))"},
      {"A except B or C", "(A&!B) / or C"},
      {"not (A and B) or (none)", "(!(A&B)|0)"},
      {"all and A", "1 / and A"},
      {"A and none and B", "(A&0) / and B"},
      {"and A", "nothing / and A"},
      {"", "nothing"},
      {"()", "Syntax error: '(', 'not', 'all', 'none' or atom expected after '('"},
      {"A and", "Syntax error: '(', 'not', 'all', 'none' or atom expected after 'and'"},
      {"A or all", "Syntax error: '(', 'not' or atom expected after 'or'"},
      {"A except", "Syntax error: '(', 'not' or atom expected after 'except'"},
      {"not", "Syntax error: '(', 'not' or atom expected after 'not'"},
      {"(A B", "Syntax error: missing ')' after proposition"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(text, tree), expected) << text;
}

TEST(ParseProp, LimitsNesting) {
  const auto nested = [](std::size_t depth) { return Text(depth, '(') + "A" + Text(depth, ')'); };
  const Text too_deep = "Syntax error: the text is nested too deeply";
  // The limit itself is allowed, and the second group may be as deep as the first, so closing
  // brackets must give their depth back.
  EXPECT_EQ(outcome(nested(max_nesting) + " or " + nested(max_nesting), tree), "(A|A)");
  EXPECT_EQ(outcome(nested(100'000), tree), too_deep);
  // A chain of "not" nests without brackets and has to count towards the limit too, or it could
  // use up the stack.
  EXPECT_EQ(outcome(join(std::vector<Text>(100'000, "not"), " "), tree), too_deep);
}

TEST(Parsing, FixedSequencesAndRepetition) {
  const auto option = [](TokenStream& s) -> Text {
    // The first real token decides, since the blank is skipped. If it is missing the answer is no
    // and nothing is taken; once it matches, the rest must follow or it is an error.
    return parse_tokens({Token::PP_blank, Token::Minus, Token::Ident{"k"}, Token::Int{1}}, s)
               ? "yes"
               : "no";
  };
  EXPECT_EQ(outcome("-k 1 x", option), "yes / x");
  EXPECT_EQ(outcome("k", option), "no / k");
  EXPECT_EQ(outcome("- x", option), "Syntax error: 'k 1' expected after '-'");
  // Repetition ends at c, which is no Term, and leaves it and what follows unread.
  EXPECT_EQ(outcome("A B c D", [](TokenStream& s) { return join(parse_star(parse_atom, s), "+"); }),
            "A+B / c D");
}

TEST(Parsing, Options) {
  const auto flag = [](TokenStream& s) {
    return testing::PrintToString(parse_option_bool("v", s));
  };
  // 7 is the value to use when the option is not there.
  const auto number = [](TokenStream& s) { return std::to_string(parse_option_int("n", s, 7)); };
  const auto ratio = [](TokenStream& s) {
    return testing::PrintToString(parse_option_float("r", s));
  };
  const auto key = [](TokenStream& s) { return parse_option_string("k", s); };

  EXPECT_EQ(outcome("-v x", flag), "true / x");
  EXPECT_EQ(outcome("v", flag), "false / v");
  // The dash alone commits the parser, so another option's name is an error here and not a sign
  // that -v is absent.
  EXPECT_EQ(outcome("-w", flag), "Syntax error: option -v expected instead of -w");
  EXPECT_EQ(outcome("-n 3", number), "3");
  EXPECT_EQ(outcome("x", number), "7 / x");
  EXPECT_EQ(outcome("-m 3", number), "Syntax error in some option: 'n' expected after '-'");
  EXPECT_EQ(outcome("-n x", number), "Syntax error: integer expected after option -n");
  EXPECT_EQ(outcome("-r .5", ratio), "0.5");
  // An integer is not accepted where a float is wanted; "1." would be one.
  EXPECT_EQ(outcome("-r 1", ratio), "Syntax error: float expected after option -r");
  EXPECT_EQ(outcome(R"(-k "a")", key), "a");
  EXPECT_EQ(outcome("-k", key), "Syntax error: string expected after opion -k");
}

TEST(Parsing, SplitGivesTheWordsAsWrittenLastFirst) {
  // "The" is dropped though the test is for "the", so words are tested in lower case, while B
  // comes back as written. The double space yields no empty word.
  const split_config config = {lower_case, [](char c) { return c == ' '; },
                               [](std::string_view word) { return word == "the"; }};
  EXPECT_THAT(split(config, " The a  B a"), testing::ElementsAre("a", "B", "a"));
}

}  // namespace
}  // namespace velkaro::Syntax
