#include "source/bookmarks.h"

#include <chrono>

#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using BookmarksPage = SourceFixture;

constexpr std::string_view page = R"(</DL><DL><p>
  <DT><H3 ADD_DATE="1">Work</H3><DL><p>
    <DT><H3>To read</H3><DL><p>
      <DT><A HREF="http://a.org/" ADD_DATE="2">A long
 title</A>
<A HREF="">No target</A>
    </DL><p>
    <DT><A HREF="http://icon.org/"></A>
    <DT><A HREF="http://a.org/">Again</A>
  </DL><p>
  <dt><a href="http://lower.org/">Lower case</a>
  <DT><A HREF="http://b.org/">B</A>
  <DT><A HREF="http://cut)";

TEST_F(BookmarksPage, DescribesEachLinkByItsFolders) {
  for (const std::string& text : {std::string(page), with_crlf(page)}) {
    const Updates updates = import(Bookmarks::Src(), "b.htm", text);
    EXPECT_THAT(descriptions(updates),
                ElementsAre(R"(url is "http://a.org/", title is "A long title", 'To read', Work)",
                            R"(url is "http://a.org/", title is "Again", Work)",
                            R"(url is "http://b.org/", title is "B")"));
    const std::string path = directory / "b.htm";
    EXPECT_THAT(reports, ElementsAre(dropped(path, 6), dropped(path, 8), dropped(path, 13)));

    EXPECT_EQ(preview_of(refs(updates)[1]), "Again");
    run(refs(updates)[1], "open");
    EXPECT_THAT(platform.launched.back(),
                ElementsAre("mozilla", "-remote", "openurl(http://a.org/)"));
  }
}

TEST_F(BookmarksPage, ReadsLinksTitlesAndFoldersWithTheirReferencesDecoded) {
  const Updates updates = import(Bookmarks::Src(), "b.html", R"(<H3>R&amp;D</H3><DL>
<DT><A HREF="http://a.org/?q=1&amp;lang=fr&#38;x">What&#39;s new &amp; hot &copy;</A></DL>)");
  EXPECT_THAT(descriptions(updates), ElementsAre(R"(url is "http://a.org/?q=1&lang=fr&x", )"
                                                 R"(title is "What's new & hot &copy;", 'R&D')"));
  EXPECT_THAT(refs(updates), ElementsAre("http://a.org/?q=1&lang=fr&x"));
  EXPECT_EQ(preview_of(refs(updates)[0]), "What's new & hot &copy;");
  run(refs(updates)[0], "open");
  EXPECT_THAT(platform.launched.back(),
              ElementsAre("mozilla", "-remote", "openurl(http://a.org/?q=1&lang=fr&x)"));
}

TEST(CharacterReferences, AreDecodedWhenTheyNameACharacter) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"What&#39;s new &amp; hot", "What's new & hot"},
      {"&lt;b&gt; &quot;q&quot; &apos;", R"(<b> "q" ')"},
      {"&#233;t&#xE9;&#XE9; &#0065;&#66;", "\u00e9t\u00e9\u00e9 AB"},
      {"&#x2014; &#x1F600; &#x10FFFF;", "\u2014 \U0001F600 \U0010FFFF"},
      // 128 to 159 as Windows-1252 has them, but for the five places that it leaves empty.
      {"&#150; &#146;&#128; &#x9F;&#127;&#160;", "\u2013 \u2019\u20AC \u0178\u007F\u00A0"},
      {"&#129;&#141;&#143;&#144;&#157;", "\u0081\u008D\u008F\u0090\u009D"},
      {"&amp;lt; &&amp; &amp&amp;", "&lt; && &amp&"},
      // Left as written: other names, a missing semicolon, no digits, or no character.
      {"&nbsp; &copy; &AMP; &Amp;", "&nbsp; &copy; &AMP; &Amp;"},
      {"AT&T, a & b, &amp, &; &#; &#x; &# 65; &#x 41;",
       "AT&T, a & b, &amp, &; &#; &#x; &# 65; &#x 41;"},
      {"&#12a; &#xg; &#-1; &#x-1;", "&#12a; &#xg; &#-1; &#x-1;"},
      {"&#0; &#x0; &#xD800; &#xDFFF; &#x110000;", "&#0; &#x0; &#xD800; &#xDFFF; &#x110000;"},
      {"&#4294967361; &#99999999999999999999;", "&#4294967361; &#99999999999999999999;"},
      {"&", "&"},
      {"", ""},
  };
  for (const auto& [html, text] : cases) EXPECT_EQ(Bookmarks::decoded(html), text) << html;
}

TEST_F(BookmarksPage, AHeadingWithoutAListAfterItIsAnEmptyFolder) {
  const Updates updates = import(Bookmarks::Src(), "b.html", R"(<DL><p>
<DT><H3>Empty</H3>
<DT><H3>Full</H3><DL><p><DT><A HREF="http://a.example/">A</A></DL><p>
<DT><A HREF="http://b.example/">B</A>
<DT><H3 FOLDED>Ebay</H3><A HREF="http://c.example/">C</A>
<DT><H3>Described</H3>
<DD>What it holds<DL><p><DT><A HREF="http://d.example/">D</A>
  <DT><H3>Last</H3>
</DL><p>
<DT><A HREF="http://e.example/">E</A>
</DL><p>)");
  EXPECT_THAT(descriptions(updates),
              ElementsAre(R"(url is "http://a.example/", title is "A", Full)",
                          R"(url is "http://b.example/", title is "B")",
                          R"(url is "http://c.example/", title is "C")",
                          R"(url is "http://d.example/", title is "D", Described)",
                          R"(url is "http://e.example/", title is "E")"));
}

TEST_F(BookmarksPage, CommentsHoldNothing) {
  const std::pair<std::string_view, Strings> cases[] = {
      {R"(<DL><!-- <DT><A HREF="http://hidden/">Hidden</A> --><DT><A HREF="u">A</A></DL>)",
       {R"(url is "u", title is "A")"}},
      // What a comment holds neither names a folder, nor opens or closes a list.
      {R"(<DT><H3>Work</H3><!-- <DT> --><DL><p><DT><A HREF="u">A</A></DL>)",
       {R"(url is "u", title is "A", Work)"}},
      {R"(<H3>Work</H3><DL><!-- </DL> <H3>Play</H3><DL> --><A HREF="u">A</A></DL><A HREF="v">B</A>)",
       {R"(url is "u", title is "A", Work)", R"(url is "v", title is "B")"}},
      {R"(<A HREF="u">Ti<!-- < -->tle</A>)", {R"(url is "u", title is "Title")"}},
      // A comment closes at its first "-->" or "--!>", even one that shares its dashes.
      {R"(<!--><A HREF="u">A</A><!---><A HREF="v">B</A><!-- -- --!><A HREF="w">C</A>)",
       {R"(url is "u", title is "A")", R"(url is "v", title is "B")",
        R"(url is "w", title is "C")"}},
      {R"(<!-- a --- b -- --><A HREF="u">A</A> <!- - no comment --> <A HREF="v">B</A>)",
       {R"(url is "u", title is "A")", R"(url is "v", title is "B")"}},
      // One that never closes runs to the end of the page.
      {R"(<A HREF="u">A</A><!-- <A HREF="v">B</A> -- > --!)", {R"(url is "u", title is "A")"}},
      // In a tag, and in its quoted values, "<!--" opens none.
      {R"(<A HREF="u<!--">A</A><A TITLE = '>x<!--' HREF="v">B</A><!-- <A HREF="w">C</A> -->)",
       {R"(url is "u<!--", title is "A")", R"(url is "v", title is "B")"}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_THAT(descriptions(import(Bookmarks::Src(), "b.html", text)), expected) << text;
    EXPECT_THAT(reports, IsEmpty()) << text;
  }
}

TEST_F(BookmarksPage, LinksAfterCommentsAreReportedOnTheirOwnLines) {
  const std::string text =
      "<!-- <A HREF=\"\">hidden</A>\n\n -->\n<A HREF=\"\">1</A><!-- -->"
      "<A HREF=\"\">2</A>\n<!-- \n --><!----><A HREF=\"\">3</A>";
  for (const std::string& page : {text, with_crlf(text)}) {
    import(Bookmarks::Src(), "b.html", page);
    const std::string path = directory / "b.html";
    EXPECT_THAT(reports, ElementsAre(dropped(path, 4), dropped(path, 4), dropped(path, 6)));
  }
}

// The bytes of a page, and what they read as in UTF-8.
TEST(Charsets, APageIsReadInTheCharsetThatItDeclares) {
  using namespace std::string_literals;
  const std::string_view win = R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=)";
  const std::pair<std::string, std::string> cases[] = {
      {std::string(win) + "windows-1252\">\x96 caf\xe9 \x80 \x9c",
       std::string(win) + "windows-1252\">\u2013 caf\u00e9 \u20ac \u0153"},
      {"<meta charset=\"x-mac-roman\">\x8e\xd0\xa5\x87 \xd2\xd3",
       "<meta charset=\"x-mac-roman\">\u00e9\u2013\u2022\u00e1 \u201c\u201d"},
      {"<META CONTENT='text/html; Charset = X-MAC-SYSTEM'>\x8e",
       "<META CONTENT='text/html; Charset = X-MAC-SYSTEM'>\u00e9"},
      // ISO-8859-1 and ASCII are read as windows-1252, as browsers read them.
      {"<meta charset=ISO-8859-1>\x96\xe9", "<meta charset=ISO-8859-1>\u2013\u00e9"},
      {"<meta charset=us-ascii/>\x96", "<meta charset=us-ascii/>\u2013"},
      {"<meta charset=shift_jis>\x82\xa0", "<meta charset=shift_jis>\u3042"},
      // A byte that stands for no character, or a character cut off by the end.
      {"<meta charset=windows-1252>\x81\xe9", "<meta charset=windows-1252>\ufffd\u00e9"},
      {"<meta charset=shift_jis>\x82\xa0\x82", "<meta charset=shift_jis>\u3042\ufffd"},
      // Without a declaration that GLib can follow, a page that is not UTF-8 is windows-1252.
      {"caf\xe9 \x96", "caf\u00e9 \u2013"},
      {"<meta charset=no-such-charset>\xe9", "<meta charset=no-such-charset>\u00e9"},
      {"<meta charset=utf-7>a+b-c \xe9", "<meta charset=utf-7>a+b-c \u00e9"},
      {"<!-- <meta charset=x-mac-roman> -->\x8e", "<!-- <meta charset=x-mac-roman> -->\u017d"},
      {"<metadata charset=x-mac-roman>\x8e", "<metadata charset=x-mac-roman>\u017d"},
      {"<meta name=charset>\x8e<meta charset=x-mac-roman>",
       "<meta name=charset>\u00e9<meta charset=x-mac-roman>"},
      // The first declaration holds.
      {"<meta charset=x-mac-roman><meta charset=utf-8>\x8e",
       "<meta charset=x-mac-roman><meta charset=utf-8>\u00e9"},
      // A byte order mark holds over any declaration, and only that of UTF-8 stays.
      {"\xff\xfe<\0a\0>\0\xe9\0\x3d\xd8\x00\xde\n\0"s, "<a>\u00e9\U0001F600\n"},
      {"\xfe\xff\0<\0m\0\xe9\xd8\x3d"s, "<m\u00e9\ufffd"},
      {"\xef\xbb\xbf<meta charset=x-mac-roman>\xc3\xa9",
       "\xef\xbb\xbf<meta charset=x-mac-roman>\u00e9"},
  };
  for (const auto& [page, text] : cases) EXPECT_EQ(Bookmarks::in_utf8(page), text) << page;
}

TEST(Charsets, APageInUtf8IsLeftAsItIs) {
  using namespace std::string_literals;
  const std::string pages[] = {
      "plain ASCII &#150;"s,
      "caf\u00e9 \u2013 \U0001F600 and a zero byte \0 \u00e9"s,
      "<meta charset=\"UTF-8\">caf\xe9 \xff"s,
      "<meta charset=utf-16le>\u00e9"s,
      "<meta charset=no-such-charset>\u00e9"s,
      "<meta charset=ibm037>\u00e9 ASCII is no EBCDIC"s,
      "\xef\xbb\xbf<meta charset=utf-8>\u00e9"s,
      ""s,
  };
  for (const std::string& page : pages) EXPECT_EQ(Bookmarks::in_utf8(page), page) << page;
}

TEST_F(BookmarksPage, ReadsTitlesFoldersAndTargetsInTheDeclaredCharset) {
  constexpr std::string_view mac_roman =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-mac-roman\">\n"
      "<DL><p><DT><H3>Caf\x8e</H3>\n<DL><p>\n"
      "<DT><A HREF=\"http://a.example/\x8e\">Bient\x99t \xd0 &#150; \xd2ok\xd3</A>\n</DL><p>\n";
  EXPECT_THAT(descriptions(import(Bookmarks::Src(), "b.html", mac_roman)),
              ElementsAre("url is \"http://a.example/\u00e9\", "
                          "title is \"Bient\u00f4t \u2013 \u2013 \u201cok\u201d\", 'Caf\u00e9'"));
  // Windows-1252 is what a page that declares nothing reads as, when it is not UTF-8.
  constexpr std::string_view windows_1252 =
      "<DL><p><DT><H3>Caf\xe9</H3><DL><p>\n"
      "<DT><A HREF=\"http://b.example/\">Na\xefve \x96 \x93ok\x94 \x80</A>\n</DL>\n";
  EXPECT_THAT(descriptions(import(Bookmarks::Src(), "c.html", windows_1252)),
              ElementsAre("url is \"http://b.example/\", "
                          "title is \"Na\u00efve \u2013 \u201cok\u201d \u20ac\", 'Caf\u00e9'"));
}

// A heading that never ends leaves the search for the next heading or link running to the end of
// the page, so a page of a megabyte is read in a small part of a second only if the lists and
// items between are not searched for the same way. Then it took minutes.
TEST_F(BookmarksPage, IsReadInTimeLinearInItsLength) {
  for (const std::string_view tags :
       {"<H3 a<DT ", "<H3 a<DL ", "<!-- -<!--", "<meta <!---", "<meta charset", "\xe9<meta "}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(import(Bookmarks::Src(), "b.html", repeated(tags, (1 << 20) / 9)), IsEmpty());
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken.count(), 3.0) << tags;
  }
}

TEST_F(BookmarksPage, HeadingsThatAreNeverClosedDoNotPileUp) {
  // Headings without lists are empty folders, and of the lists that never close a link gets the
  // innermost.
  const std::string text = repeated("<H3>Empty</H3>", 1000) + repeated("<H3>Outer</H3><DL>", 1000) +
                           R"(<H3>Inner</H3><DL><A HREF="u">T</A>)";
  EXPECT_THAT(descriptions(import(Bookmarks::Src(), "b.html", text)),
              ElementsAre(R"(url is "u", title is "T", Inner)" +
                          repeated(", Outer", Bookmarks::max_folders - 1)));
}

}  // namespace
}  // namespace velkaro
