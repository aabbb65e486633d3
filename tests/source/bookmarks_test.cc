#include "source/bookmarks.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ranges>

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
      // Nor in a title, which browsers read as text up to its end tag.
      {R"(<TITLE>Mine <!-- old</TITLE><DL><DT><A HREF="u">A</A></DL>)",
       {R"(url is "u", title is "A")"}},
      {R"(<title>T</title ><!-- <A HREF="v">B</A> --><A HREF="u">A</A>)",
       {R"(url is "u", title is "A")"}},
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
  // And one that starts just where a comment was cut out, even at the start of the page.
  const std::string right_after =
      "<!--\n-->HREF=\"\">0</A>\n<A HREF=\"u\">A</A><!--\n\n-->HREF=\"\">1</A>";
  for (const std::string& page : {right_after, with_crlf(right_after)}) {
    import(Bookmarks::Src(), "b.html", page);
    const std::string path = directory / "b.html";
    EXPECT_THAT(reports, ElementsAre(dropped(path, 2), dropped(path, 5)));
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
      {"<meta charset=iso-8859-3>\xa5\xe9", "<meta charset=iso-8859-3>\ufffd\u00e9"},
      {"<meta charset=shift_jis>\x82\xa0\x82", "<meta charset=shift_jis>\u3042\ufffd"},
      // Without a declaration that GLib can follow, a page that is not UTF-8 is windows-1252.
      {"caf\xe9 \x96", "caf\u00e9 \u2013"},
      {"<meta charset=no-such-charset>\xe9", "<meta charset=no-such-charset>\u00e9"},
      {"<meta charset=utf-7>a+b-c \xe9", "<meta charset=utf-7>a+b-c \u00e9"},
      {"<!-- <meta charset=x-mac-roman> -->\x8e", "<!-- <meta charset=x-mac-roman> -->\u017d"},
      {"<metadata charset=x-mac-roman>\x8e", "<metadata charset=x-mac-roman>\u017d"},
      {"<meta name=charset>\x8e<meta charset=x-mac-roman>",
       "<meta name=charset>\u00e9<meta charset=x-mac-roman>"},
      // Nor by a "<!--" that opens no comment, in a quoted value or in a title.
      {"<body title=\"<!--\"><meta charset=x-mac-roman>\x8e",
       "<body title=\"<!--\"><meta charset=x-mac-roman>\u00e9"},
      {"<TITLE><!--</TITLE><meta charset=x-mac-roman>\x8e",
       "<TITLE><!--</TITLE><meta charset=x-mac-roman>\u00e9"},
      {"<meta content='a>b' charset=x-mac-roman>\x8e",
       "<meta content='a>b' charset=x-mac-roman>\u00e9"},
      // A label that browsers do not know declares nothing, and a later one holds.
      {"<meta charset=no-such-charset><meta charset=x-mac-roman>\x8e",
       "<meta charset=no-such-charset><meta charset=x-mac-roman>\u00e9"},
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

// Each label that browsers know, with bytes that tell its encoding from those near it, and what
// they read as there.
TEST(Charsets, EveryLabelIsReadAsBrowsersReadIt) {
  struct Case {
    std::string_view labels;
    std::string_view bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"866 cp866 csibm866 ibm866", "\x80\xa0\xf0\xfc", "\u0410\u0430\u0401\u2116"},
      {"csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2",
       "\xa1\xb9\xe8\xf5", "\u0104\u0161\u010D\u0151"},
      {"csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3",
       "\xa1\xc5\xf8", "\u0126\u010A\u011D"},
      {"csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4",
       "\xa2\xbd\xf1", "\u0138\u014A\u0146"},
      {"csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
       "iso_8859-5:1988",
       "\xb0\xd0\xf0", "\u0410\u0430\u2116"},
      {"arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
       "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987",
       "\xac\xc7\xea", "\u060C\u0627\u064A"},
      {"csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
       "iso_8859-7 iso_8859-7:1987 sun_eu_greek",
       "\xa4\xc1\xf9", "\u20AC\u0391\u03C9"},
      {"csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
       "iso_8859-8 iso_8859-8:1988 visual",
       "\xaa\xe0\xfa", "\u00D7\u05D0\u05EA"},
      {"csiso88598i iso-8859-8-i logical", "\xaa\xe0\xfa", "\u00D7\u05D0\u05EA"},
      {"csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6", "\xa1\xbd\xff",
       "\u0104\u2015\u0138"},
      {"iso-8859-13 iso8859-13 iso885913", "\xa1\xd0\xff", "\u201D\u0160\u2019"},
      {"iso-8859-14 iso8859-14 iso885914", "\xa1\xd0\xfe", "\u1E02\u0174\u0177"},
      {"csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9", "\xa4\xbc\xe9",
       "\u20AC\u0152\u00E9"},
      {"iso-8859-16", "\xa1\xaa\xfd", "\u0104\u0218\u0119"},
      {"cskoi8r koi koi8 koi8-r koi8_r", "\xa3\xc1\xfa", "\u0451\u0430\u0417"},
      {"koi8-ru koi8-u", "\xa4\xc1\xfa", "\u0454\u0430\u0417"},
      {"csmacintosh mac macintosh x-mac-roman x-mac-system", "\x8e\xc6\xdb\xf0",
       "\u00E9\u2206\u20AC\uF8FF"},
      {"dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874", "\x80\x85\xa1\xfb",
       "\u20AC\u2026\u0E01\u0E5B"},
      {"cp1250 windows-1250 x-cp1250", "\x8a\x9c\xe8", "\u0160\u015B\u010D"},
      {"cp1251 windows-1251 x-cp1251", "\x80\xc0\xff", "\u0402\u0410\u044F"},
      {"ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
       "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252 "
       "x-user-defined",
       "\x80\x96\xe9", "\u20AC\u2013\u00E9"},
      {"cp1253 windows-1253 x-cp1253", "\x80\xb6\xe1", "\u20AC\u00B6\u03B1"},
      {"cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
       "latin5 windows-1254 x-cp1254",
       "\x80\xd0\xfe", "\u20AC\u011E\u015F"},
      {"cp1255 windows-1255 x-cp1255", "\x80\xe0\xc8", "\u20AC\u05D0\u05B8"},
      {"cp1256 windows-1256 x-cp1256", "\x81\xc7\xff", "\u067E\u0627\u06D2"},
      {"cp1257 windows-1257 x-cp1257", "\x80\xc0\xfe", "\u20AC\u0104\u017E"},
      {"cp1258 windows-1258 x-cp1258", "\x80\x61\xec\xd2", "\u20ACa\u0301\u0309"},
      {"x-mac-cyrillic x-mac-ukrainian", "\x80\xdf\xff", "\u0410\u044F\u20AC"},
      {"chinese csgb2312 csiso58gb231280 gb18030 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk",
       "\xb0\xa1\x81@\x81\x30\x81\x30", "\u554A\u4E02\u0080"},
      {"big5 big5-hkscs cn-big5 csbig5 x-x-big5", "\xa4@\x88\x62", "\u4E00\u00CA\u0304"},
      {"cseucpkdfmtjapanese euc-jp x-euc-jp", "\xa4\xa2\x8e\xb1\x8f\xb0\xa1\\~",
       "\u3042\uFF71\u4E02\\~"},
      {"csiso2022jp iso-2022-jp", "\x1b$B$\"\x1b(B\\~", "\u3042\\~"},
      {"csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis",
       "\x82\xa0\xb1\x87@\\~", "\u3042\uFF71\u2460\\~"},
      {"cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
       "ksc_5601 windows-949",
       "\xb0\xa1\x81\x41", "\uAC00\uAC02"},
      {"unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8", "caf\xc3\xa9",
       "caf\u00E9"},
      {"csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff unicodefffe utf-16 utf-16be utf-16le",
       "caf\xc3\xa9", "caf\u00E9"},
      // Where the system's converters read otherwise: a control for a byte that a Windows code
      // page leaves empty, a letter or a sign of a later edition, and no letter joined to the
      // accent that follows it.
      {"windows-1252", "\x81\x8d\x9d", "\u0081\u008D\u009D"},
      {"windows-1253", "\x81\xaa", "\u0081\uFFFD"},
      {"koi8-u", "\xae\xbe", "\u045E\u040E"},
      {"windows-1255", "\xca\xe0\xc8", "\u05BA\u05D0\u05B8"},
      {"gbk", "\x80", "\u20AC"},
      {"shift_jis", "\x80\xa0", "\u0080\uFFFD"},
      {"EUC-KR Windows-949", "\x81\x41", "\uAC02"},
      {"big5", "\xa1\xfe\xa2\xcc", "\uFF0F\u5341"},
      // Two bytes that could be a character and are none stand for none, but a second byte of
      // ASCII is read again.
      {"euc-kr", "\xc9\xa1\x41\x81 ", "\uFFFDA\uFFFD "},
      {"shift_jis", "\x85\x9f\x41\x85@\xa0\xa1", "\uFFFDA\uFFFD@\uFFFD\uFF61"},
      {"big5", "\xa3\xe1\x41\xff\xa4@", "\uFFFDA\uFFFD\u4E00"},
      {"euc-jp", "\xa9\xa1\x41\xa1", "\uFFFDA\uFFFD"},
  };
  for (const auto& [labels, bytes, text] : cases) {
    for (const auto label : std::views::split(labels, ' ')) {
      const std::string meta = "<meta charset=" + std::string(label.begin(), label.end()) + ">";
      EXPECT_EQ(Bookmarks::in_utf8(meta + std::string(bytes)), meta + std::string(text)) << meta;
    }
  }
  // Browsers refuse these, whose pages can turn what reads as plain ASCII into markup: the whole
  // page is one character that stands for none.
  for (const std::string_view label : {"csiso2022kr", "hz-gb-2312", "iso-2022-cn",
                                       "iso-2022-cn-ext", "iso-2022-kr", "replacement"}) {
    EXPECT_EQ(Bookmarks::in_utf8("<meta charset=" + std::string(label) + "><A HREF=\"u\">A</A>"),
              "\uFFFD")
        << label;
  }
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

// Half of a UTF-16 pair without its other half stands for no character, and the page is read on
// in step, with every link after it.
TEST_F(BookmarksPage, AnUnpairedHalfOfAUtf16PairLosesNoLaterLink) {
  for (const bool big_endian : {false, true}) {
    const auto unit = [big_endian](std::uint16_t value) {
      const std::array<char, 2> bytes = {static_cast<char>(value & 0xFF),
                                         static_cast<char>(value >> 8)};
      return big_endian ? std::string{bytes[1], bytes[0]} : std::string{bytes[0], bytes[1]};
    };
    const auto units = [&](std::string_view ascii) {
      std::string text;
      for (const char character : ascii) text += unit(static_cast<std::uint16_t>(character));
      return text;
    };
    const std::string text = unit(0xFEFF) + units(R"(<A HREF="u">A</A>)") + unit(0xD800) +
                             units(R"(<A HREF="v">B</A>)") + unit(0xDC00) +
                             units(R"(<A HREF="w">C)") + unit(0xDBFF) + unit(0xD83D) +
                             unit(0xDE00) + units("</A>");
    EXPECT_THAT(descriptions(import(Bookmarks::Src(), "b.html", text)),
                ElementsAre(R"(url is "u", title is "A")", R"(url is "v", title is "B")",
                            "url is \"w\", title is \"C\ufffd\U0001F600\""))
        << big_endian;
    EXPECT_THAT(reports, IsEmpty());
  }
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
