/*
 * Imports BibTeX text through the source fixture and checks the objects that come out, their
 * previews, the opening of an entry and the reports of dropped ones. The fixture imports under one
 * name, a.bib, and builds the report expected for a line of it, so a test can compare both what
 * was read and what was lost. The last test calls the lexer's string clean-up directly.
 */
#include "source/bibtex/bibtex.h"

#include "source/bibtex/lexer.h"
#include "src/support/text.h"
#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class BibtexFile : public SourceFixture {
 protected:
  Updates read(std::string_view text) { return import(Bibtex::Src(), "a.bib", text); }
  std::string at_line(int line) const { return dropped(directory / "a.bib", line); }
};

TEST_F(BibtexFile, AnEntryIsAnObject) {
  constexpr std::string_view text = R"(@Article{ smith:04 ,
  Author = {John Smith and
            Doe, A. B.},
  title = "Lattices", booktitle = {Unused}, journal = {Order},
  year = 2004,
}
@misc {short, author = {Plato}}
@misc{undated, booktitle = {Notes}, year = {in press}})";
  // The same text with CR LF line ends must give the same objects, though a line break falls
  // inside the Author value.
  for (const std::string& lines : {std::string(text), with_crlf(text)}) {
    EXPECT_EQ(descriptions(read(lines)).at(0),
              R"(type is "article", ref is "smith:04", author is "Smith, J. and Doe, A. B.", )"
              R"(title is "Lattices", booktitle is "Unused", journal is "Order", year = 2004)");
    EXPECT_EQ(preview_of("smith:04"),
              "[smith:04] Smith, J. and Doe, A. B.. Lattices. Order, 2004.");
    EXPECT_EQ(preview_of("short"), "[short] Plato. ");
    EXPECT_EQ(preview_of("undated"), "[undated] Notes, .");
  }
  EXPECT_EQ(source->content("short"), (Tokens{Token::Ident{"bibitem"}, Token::String{source->url()},
                                              Token::String{"short"}}));
  run("short", "open");
  EXPECT_THAT(platform.launched.at(0).back(), HasSubstr(R"((search-forward "{short,"))"));
}

TEST_F(BibtexFile, Fields) {
  // What follows # is lost after a braced value but kept after the bare word jan. The volume {012}
  // becomes the number 12, {2/3} leaves number without a value, and pages stays a string even when
  // written as a bare 12.
  const std::pair<std::string, std::string> cases[] = {
      {"t = {A {B, {C}}  =\n\t@c }", R"(t is "A {B, {C}} = @c ")"},
      {R"(t = "a {"} \"o, b")", R"(t is "a {\"} \\\"o, b")"},
      {R"(t = {A 3.5" disk}, u = {})", R"(t is "A 3.5\" disk", u is "")"},
      {R"(t = {\} \  x\\})", R"(t is "\\} \\  x\\\\")"},
      {R"(t = {A} # "B,")", R"(t is "A")"},
      {"month = jan  #  {1}  ", R"(month is "jan # {1}")"},
      {"t = {a\n@misc{b, c = d}}", R"(t is "a @misc{b, c = d}")"},
      {"volume = {012}, number = {2/3}, pages = 12", R"(volume = 12, number, pages is "12")"},
      {"ISSN-L = x, a1_b+c.d:e=y", R"(issn_l is "x", a1_b_c_d_e is "y")"},
  };
  for (const auto& [fields, expected] : cases) {
    EXPECT_THAT(descriptions(read("@misc{k," + fields + "}")),
                ElementsAre(R"(type is "misc", ref is "k", )" + expected));
  }
}

TEST_F(BibtexFile, WhatIsNoEntryIsPassedInSilence) {
  EXPECT_THAT(refs(read(R"(% Mail me@example.org, not \@misc{x, y = z}.
@String{acm = "ACM"} @PREAMBLE{"\newcommand{\x}{}"} @comment{a, b = c}
@@misc{k, a = b})")),
              ElementsAre("k"));
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(BibtexFile, ABrokenEntryIsReportedAndCostsNoOther) {
  for (const std::string broken : {
           "@misc{nofields,}",
           "@misc{nocomma}",
           "@misc(k, a = b)",
           "@misc{k, 2a = b}",
           "@misc{k, a = }",
           "@misc{k, a = \"b}",
           "@misc{k, a = {b},",
           "@misc{k, a = {b}",
           "@misc{k, a = {{b}, c = d}",
           "@misc{k, a = {{{b}",
       }) {
    // The broken entry stands second and fifth, each time with a sound one on the next line, and
    // the seventh line is cut off by the end: hence three reports, with a, b and c intact.
    const std::string text = join(Strings{"@misc{a, x = 1}", broken, "@misc{b, x = 1}", "", broken,
                                          "@misc{c, x = 1}", "@misc{cut, x = {1"},
                                  "\n");
    EXPECT_THAT(refs(read(text)), ElementsAre("a", "b", "c")) << broken;
    EXPECT_THAT(reports, ElementsAre(at_line(2), at_line(5), at_line(7))) << broken;
  }
}

TEST_F(BibtexFile, CopesWithEndlessNesting) {
  // The one closing brace beyond the opening ones ends the entry itself. At this depth, a reader
  // that recursed for each brace could exhaust the stack.
  EXPECT_THAT(read("@a{k, author = " + repeated("{", 500'000) + repeated("}", 500'001)), SizeIs(1));
  EXPECT_THAT(read("@a{k, author = {" + repeated("\\'", 500'000) + "}}"), SizeIs(1));
  EXPECT_THAT(read(repeated("@a{k, t = {", 100'000)), IsEmpty());
}

TEST(BibtexLexer, NormStringRemovesOnlyTheEscapesOfQuotesAndBackslashes) {
  // The tab and the line break turn into spaces, and the lone backslash at the end stays.
  EXPECT_EQ(Bibtex_l::norm_string("\\\"a\\\\b\\'c\td\n\\"), "\"a\\b\\'c d \\");
}

}  // namespace
}  // namespace velkaro
