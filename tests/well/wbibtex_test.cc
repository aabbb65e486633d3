/*
 * Imports BibTeX text as a source, hands the resulting contents to a BibTeX well and compares the
 * file it writes. The contents refer to entries in the source file, which the well reads when it
 * is updated, so a test can change that file in between. The helper entries covers the first half
 * of this path and written the second.
 */
#include "well/wbibtex.h"

#include "source/bibtex/bibtex.h"
#include "tests/source/source_fixture.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BibtexWell : public SourceFixture {
 protected:
  Well::Contents entries(std::string_view name, std::string_view text) {
    Well::Contents contents;
    // Contents follow the order of the references, so tests can pick an entry by its index.
    for (const std::string& ref : refs(import(Bibtex::Src(), name, text))) {
      contents.push_back(source->content(ref));
    }
    return contents;
  }

  std::string written(const Well::Contents& contents, std::string_view name = "out.bib") {
    reports = reports_of([&] { wells->make(directory / name)->update(contents); });
    return directory.read(name);
  }

  KindPtr<Well> wells = Wbibtex::Make({});
};

TEST_F(BibtexWell, WritesValidEntriesInOneLayout) {
  // Entries come out sorted by key, with names in lower case and values in braces. The escaped
  // braces around x pair up and stay, but a lone one becomes a command. In the last field the
  // double backslash is a command of its own, so the brace after it opens a group and only the
  // escaped closing brace is alone.
  const std::string text = written(entries("a.bib", R"(
@TechReport{z, Author = "J{\"o}rg Knappen and {Xerox Corporation}", type = {Memo},
  number = {TR-2339}, volume = "2/3", year = {0999}, ISSN-L = 1234-5678, month = jan}
@misc{a, title = {A 3.5" disk}, paired = {$\{x\}$}, open = {\{ x}, close = "\\{x \}}"})"));
  EXPECT_EQ(text, R"(@misc{a,
    title = {A 3.5" disk},
    paired = {$\{x\}$},
    open = {\textbraceleft{} x},
    close = {\\{x \textbraceright{}}},
}

@techreport{z,
    author = {Knappen, J. and {Xerox Corporation}},
    type = {Memo},
    number = {TR-2339},
    volume = {2/3},
    year = {999},
    issn-l = {1234-5678},
    month = {jan},
}

)");
  // Written text must come out unchanged when it is imported and written again.
  EXPECT_EQ(written(entries("again.bib", text)), text);
}

TEST_F(BibtexWell, TellsEntriesWithOneKeyApart) {
  const Well::Contents a = entries("a.bib", "@a{k,x=1} @broken{k} @b{j,x=1} @c{k,x=1} @d{k,x=1}");
  const Well::Contents b = entries("b.bib", "@e{k,x=1}");
  // The broken entry takes no index, so a[2] is the c entry, the second valid one with key k in
  // its file. It must not be mistaken for the a or d entry.
  EXPECT_EQ(written({a[2], b[0]}), "@e{k,\n    x = {1},\n}\n\n@c{k,\n    x = {1},\n}\n\n");
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(BibtexWell, ReportsWhatIsGoneAndIgnoresOtherContents) {
  Well::Contents contents = entries("a.bib", "@a{gone,x=1} @a{kept,x=1}");
  // The entry gone vanishes after the import, and the new value of kept shows that the well reads
  // the file as it is now.
  directory.write("a.bib", "@a{kept,x=2}");
  for (const char* other : {R"(bibitem "/no/file" "lost")", R"(file "/a")", "nsmail", ""}) {
    contents.push_back(lex(other));
  }
  EXPECT_EQ(written(contents), "@a{kept,\n    x = {2},\n}\n\n");
  // Only the two bibitem entries that cannot be found are reported; the other kinds and the empty
  // content are passed over in silence.
  EXPECT_THAT(reports, ElementsAre(HasSubstr("gone"), HasSubstr("lost")));
}

TEST_F(BibtexWell, ReadsItsEntriesBeforeItReplacesItsFile) {
  // Source and target are the same file here, so emptying it before reading would lose the entry
  // that is to be written.
  EXPECT_EQ(written(entries("a.bib", "@a{k,x=1}"), "a.bib"), "@a{k,\n    x = {1},\n}\n\n");
}

}  // namespace
}  // namespace velkaro
