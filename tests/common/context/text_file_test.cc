/*
 * Tests that a context written out as text comes back the same, and that text which cannot be read
 * stops the import with a message giving the line and the reason. Round trips go through
 * read_back, which exports, clears the context and imports again, so that what is found afterwards
 * must come from the file. Malformed input goes through import_error, which hands the message back
 * and leaves the context as the import left it, for the test to inspect.
 */
#include "src/platform/line_reader.h"
#include "tests/common/context/library.h"
#include "tests/support/random_features.h"

namespace velkaro {
namespace {

using enum ContextSection;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class TextFiles : public Library {
 protected:
  // Starts again from nothing but the text file.
  void read_back() {
    // An empty set of sections stands for all of them, and the extension is added to the name, so
    // the file is text.ctx. Without the init, a line that the export forgot would go unnoticed.
    context.export_({}, "text");
    context.init();
    context.import({}, "text");
    context.wait_updates();
  }

  // Gives the message of the failure, or "(no error)" if there is none. It waits for the updates
  // even after a failure, since the lines before the bad one have been carried out and callers
  // count their objects.
  std::string import_error(const std::string& text, const ContextSections& sections = {}) {
    files.write("in.ctx", text);
    context.init();
    std::string error = error_of([&] { context.import(sections, "in"); });
    context.wait_updates();
    return error;
  }
};

TEST_F(TextFiles, HoldWhatTheUserBuiltInAFixedOrder) {
  context.import_file(files.write("a.bib", entry("one") + entry("two")));
  tag(1, "Tag");
  context.add("A, b = 1");
  axiom("A", "B");
  rule("X", ChangeKind::Rem);
  rule("X or Y", ChangeKind::Intr, "not Z");
  context.init_well("out.m3u", context.query("A except B"));
  const std::string at = "\"" + files.path();
  // The sections are asked for in the reverse of the order in which they come out, which shows
  // that the order of the request does not matter. Of the two rules, the one added last is written
  // first.
  EXPECT_THAT(exported({Wells, Rules, Extrinsic, Axioms, Sources}),
              ElementsAre("src " + at + "/a.bib\" all", "axiom A B", "mk A,b = 1",
                          "mv " + at + "/a.bib\" \"one\" Tag", "rule_intr X or Y not Z",
                          "rule_rem X", "wll " + at + "/out.m3u\" A except B"));

  // The export covers the objects of the current place only: object 1 has Tag and gives its "mv"
  // line, whereas the object made by hand is left out.
  context.go_to("Tag");
  EXPECT_THAT(exported({Extrinsic}), ElementsAre(HasSubstr("mv")));
  context.init();
  context.add("A, B");
  // A deleted feature is not forgotten but written as hidden, so that reading the text back keeps
  // it out of sight.
  context.del_feature(feature("A"));
  EXPECT_THAT(exported({Features}), ElementsAre("hide ?", "hide A", "show B"));
}

TEST_F(TextFiles, BringBackAllThatTheyHold) {
  furnish();
  // Describes the context without identifiers: an object is the sorted list of its features, and
  // the whole is compared in any order, because the import may number the objects differently.
  const auto state = [&] {
    Texts facts = exported({Sources, Axioms, Rules, Wells});
    for (const ObjectId o : context.extent().elements()) {
      Texts features = texts_of(context.descr_obj(o));
      std::ranges::sort(features);
      facts.push_back(join(features, ", "));
    }
    std::ranges::copy_if(exported({Features}), std::back_inserter(facts),
                         [](const std::string& line) { return line.starts_with("show"); });
    return facts;
  };
  const Texts before = state();
  const std::string well = files.read("old.bib");
  // Emptying the file of the well makes sure that the contents found at the end were written by
  // the import and not left over from before.
  files.write("old.bib", "");
  read_back();
  EXPECT_THAT(state(), testing::UnorderedElementsAreArray(before));
  EXPECT_THAT(exported({Features}), Contains("hide type"));
  EXPECT_EQ(files.read("old.bib"), well);
}

TEST_F(TextFiles, KeepTheLocationOfAMovedSource) {
  context.import_file(files.write("a.bib", entry("one")));
  context.move_source("a.bib", context.query("Moved"));
  context.wait_updates();
  // The entry added here has no line of its own in the text. It can reach Moved only if the
  // location is kept with the source and not just with the object already read.
  files.write("a.bib", entry("one") + entry("later"));
  read_back();
  EXPECT_EQ(context.count("Moved"), 2);
}

TEST_F(TextFiles, KeepSubSourcesThatTheirDirectoryWouldNotBringBack) {
  files.write("left/a.bib", entry("orphan"));
  files.write("right/b.bib", entry("runaway"));
  context.import_file("left");
  context.import_file("right");
  // This leaves left/a.bib a source without a directory above it, and the next lines take b.bib
  // out of right. Importing the directories again would find neither file, so the text has to name
  // both.
  context.final_source("left");
  std::filesystem::rename("right/b.bib", "b.bib");
  context.relocate_source("right/b.bib", "b.bib");
  tag(object("orphan"), "Tag");
  tag(object("runaway"), "Tag");
  read_back();
  EXPECT_EQ(context.count("Tag"), 2);
}

TEST_F(TextFiles, KeepApartWhatWouldRunTogether) {
  // After "title", a "c" would be read as "contains"; and "all" is a keyword.
  axiom("title", "c");
  rule("title", ChangeKind::Extr, "c");
  // The query is made from the feature itself, because "all" written as a query means every
  // object, and the rule would then delete everything.
  context.init_rule(context.query_of_feature(feature("all")), {ChangeKind::Rem});
  read_back();
  EXPECT_THAT(exported({Axioms}), ElementsAre("axiom title, c"));
  // The rule that came back deletes this object, so the count below is 1: only "title" is left,
  // with the "c" that it is given.
  context.add("all");
  EXPECT_EQ(context.description(context.add("title")), "c, title");
  EXPECT_EQ(context.count(), 1);
}

TEST_F(TextFiles, GiveTheSameEntailmentAfterAnyHistoryOfAxioms) {
  const Texts terms = {"A", "B", "C", "D", "E", "'a b'", "Ab"};
  // Lists which of the 49 ordered pairs of the seven terms entail one another. Comparing these
  // lists checks what the axioms mean together, whatever lines the export chose to write.
  const auto entailment = [&] {
    Texts pairs;
    for (const std::string& a : terms) {
      for (const std::string& b : terms) {
        if (context.entails(feature(a), feature(b))) pairs.push_back(join(Texts{a, b}, " "));
      }
    }
    return pairs;
  };
  RandomFeatures random(3);
  for (int round = 0; round < 200; ++round) {
    context.init();
    for (int i = 0; i < 15; ++i) {
      const std::string premise = random.term();
      // About one axiom in eight has "?" as its conclusion and the others a random term, so
      // cycles, repeats and contradictions may come up in the 15 steps of a round.
      axiom(premise, random.below(8) == 0 ? "?" : random.term());
    }
    const Texts before = entailment();
    read_back();
    // On a failure the exported text is printed, which shows the axioms that lost or gained an
    // entailment.
    ASSERT_EQ(entailment(), before) << files.read("text.ctx");
  }
}

TEST_F(TextFiles, StopAtABadLineAndSayWhereWhyAndThatTheLinesBeforeItStand) {
  for (const auto& [line, reason] :
       {std::pair{"frobnicate", "unknown keyword."},
        {"", "the line is empty."},
        {"mk", "a description is missing."},
        {"mk A,", "Syntax error."},
        {"src all", "a name in quotes is missing."},
        {"show \xe9", "lexing: empty token."},
        {"rule_rem (A", "Syntax error: a closing parenthesis is missing."}}) {
    EXPECT_EQ(
        import_error(std::string("mk Before\n") + line + "\nmk After\n"),
        std::string("in.ctx, line 2: ") + reason + " Only the lines before it were imported.");
    // One object means that "Before" was kept and "After" never reached.
    EXPECT_EQ(context.count(), 1);
  }
  // A blank line is an error when something follows it, and it is the first of the two that is
  // reported.
  EXPECT_EQ(import_error("\n\nmk After"),
            "in.ctx, line 1: the line is empty. Nothing was imported.");
  EXPECT_EQ(context.count(), 0);
}

TEST_F(TextFiles, MayEndInBlankLinesUseCrlfAndBeReadInPart) {
  // Both line endings and the trailing blank lines are accepted, and what follows the unmatched
  // parenthesis is dropped, so the two lines make two objects with A.
  EXPECT_EQ(import_error("mk A\r\nmk A ) ignored\r\n\r\n \n"), "(no error)");
  EXPECT_EQ(context.count("A"), 2);

  EXPECT_EQ(import_error("mk A\nsrc \"/x\" all\nrule_rem B\nmk", {Rules}),
            "in.ctx, line 4: a description is missing. Only the lines before it were imported.");
  EXPECT_EQ(context.count(), 0);
  EXPECT_THAT(context.get_sources_all(), IsEmpty());
  EXPECT_EQ(context.get_rules().size(), 1);
}

TEST_F(TextFiles, HaveLinesOfAnyLengthButAreRefusedAtTheStartOfOneThatIsNotText) {
  // Three times the window of the reader, so that the line cannot fit in one window and has to be
  // put together from several.
  const std::string note = "note is \"" + std::string(3 * LineReader::window_size, 'x') + "\"";
  EXPECT_EQ(import_error("mk A\nmk B, " + note + "\nfrobnicate\n"),
            "in.ctx, line 3: unknown keyword. Only the lines before it were imported.");
  EXPECT_EQ(context.count(note), 1);
  EXPECT_EQ(context.count(), 2);

  // A terabyte of zeros, that takes no room, and would take for ever to read.
  files.write("in.ctx", "");
  // The file has no line break at all, so the reader must refuse the first zero byte without
  // looking for the end of the line.
  std::filesystem::resize_file("in.ctx", std::uintmax_t{1} << 40);
  EXPECT_EQ(error_of([&] { context.import({}, "in"); }),
            "in.ctx, line 1: lexing: empty token. Nothing was imported.");
}

TEST_F(TextFiles, AreReadOnlyFromRegularFiles) {
  context.add("Kept");
  const Texts before = exported();
  for (const std::string& name : files.special_files(".ctx")) {
    // The import adds ".ctx" itself, so these four characters are cut from the name before the
    // call, while the message gives the full name.
    EXPECT_THAT(error_of<SystemError>([&] { context.import({}, name.substr(0, name.size() - 4)); }),
                StartsWith(name + ": Not a regular file but "));
  }
  context.wait_updates();
  EXPECT_EQ(exported(), before);
}

}  // namespace
}  // namespace velkaro
