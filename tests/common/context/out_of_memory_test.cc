// Memory that runs out at each allocation in turn. In the update thread, an import's update that
// failed is undone, the rest of the import is dropped, and the window is told how much came in; the
// context stays sound, and is saved, written as text and used as any other. A change that the
// window makes, or an update of another kind, is undone whole and then goes through.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <regex>

#include "src/platform/files.h"
#include "src/platform/reserve.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

using testing::HasSubstr;

constexpr int records = 4;

std::string bibliography(const ScratchDirectory& files, const std::string& name = "entries.bib",
                         int first = 0, int count = records) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    text += "@article{k" + std::to_string(i) + ", title = {Word" + std::to_string(i % 3) +
            " and more " + std::to_string(i) + "}, author = {Smith and Other" + std::to_string(i) +
            "}, year = " + std::to_string(1990 + i) + "}\n";
  }
  return files.write(name, text);
}

// What is imported: its path, the records it holds, and all the objects that it makes.
struct Imported {
  std::string path;
  int records;
  int objects;
};

// A source of one of the kinds that announce their objects, or the sources that make them.
struct Shape {
  std::string name;
  Imported (*make)(const ScratchDirectory& files);
};

const Shape shapes[] = {
    {"File", [](const ScratchDirectory& files) { return Imported{bibliography(files), 4, 4}; }},
    {"Directory",
     [](const ScratchDirectory& files) {
       bibliography(files, "tree/entries.bib");
       bibliography(files, "tree/deeper/more.bib", 10, 3);
       files.write("tree/picture.jpg", "");
       return Imported{files / "tree", 7, 8};
     }},
};

// The lines of a text context file that begin with a keyword.
int lines_of(const std::string& path, std::string_view keyword) {
  std::ifstream text(path);
  int count = 0;
  for (std::string line; std::getline(text, line);) count += line.starts_with(keyword);
  return count;
}

// What a dozen queries answer, which the same objects must answer alike in any context.
std::vector<int> answers(TestContext& context) {
  std::vector<int> counts;
  for (const char* query :
       {"all", "title", "author", "year", R"(title contains "Word1")", R"(author is "Smith")",
        "year in 1991 .. 1992", R"(name is "mine")", R"(title contains "more")", "'kept'", "type",
        R"(not title contains "Word0")"}) {
    counts.push_back(context.count(query));
  }
  return counts;
}

// The same objects, given by hand to a fresh context. There is one context at a time, so this
// one has to be the last to be made.
std::vector<int> answers_from_scratch(const std::vector<std::string>& descriptions) {
  TestContext scratch;
  for (const std::string& d : descriptions) scratch.add(d);
  return answers(scratch);
}

// The number of records that the report says came in, and of those that the file has.
std::pair<int, int> counts_in(const std::string& report) {
  std::smatch found;
  if (!std::regex_search(report, found, std::regex("(\\d+) of (\\d+) records came in"))) {
    return {-1, -1};
  }
  return {std::stoi(found[1]), std::stoi(found[2])};
}

class ImportOutOfMemory : public testing::TestWithParam<std::tuple<Shape, bool>> {};

TEST_P(ImportOutOfMemory, IsUndoneDroppedToldAndCanBeRemoved) {
  const auto& [shape, all_after] = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const ScratchDirectory files;
  const auto [path, titles, objects] = shape.make(files);
  std::size_t allocations = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    auto context = std::make_unique<TestContext>();
    context->add(R"(name is "mine", 'kept')");
    context->init_rule(context->query(R"(title contains "Word1")"),
                       {ChangeKind::Extr, context->query("'kept'")});
    {
      const Threads_common::Lock lock;
      context->init_source(nullptr, path, context->query("all"));
      FailingAllocations::fail_at(n, all_after, true);
    }
    context->wait_updates();
    FailingAllocations::stop();
    if (!FailingAllocations::failed()) {
      allocations = n - 1;
      EXPECT_EQ(context->count(), objects + 1);
      EXPECT_THAT(context->take_reports(), testing::IsEmpty());
      break;
    }

    // The library gives up quietly on some allocations, such as those that only save memory.
    const std::vector<std::string> reports = context->take_reports();
    if (reports.empty() && !all_after) {
      EXPECT_EQ(context->count(), objects + 1);
      continue;
    }
    // With nothing left at all, not even the report can be made.
    ASSERT_TRUE(reports.size() == 1 || (all_after && reports.empty())) << reports.size();
    for (const std::string& report : reports) EXPECT_THAT(report, HasSubstr("Memory ran out"));
    EXPECT_EQ(context->count(R"(name is "mine")"), 1);
    // An update of a rule that is dropped leaves its object without what the rule would give it,
    // which a text file, with the rule in it, gives again.
    // With nothing left at all, the rest of the import was not even dropped.
    bool rule_dropped = reports.empty();
    for (const std::string& report : reports) {
      if (const auto [came, all] = counts_in(report); came >= 0) {
        EXPECT_EQ(came, context->count() - 1);
        // Records of sources that were not announced are not counted.
        EXPECT_LE(all, objects);
      } else {
        rule_dropped = true;
      }
    }
    const std::vector<int> found = answers(*context);
    std::vector<std::string> descriptions;
    for (const ObjectId o : context->objects().elements()) {
      descriptions.push_back(context->description(o));
    }
    context->save(files / "saved");
    // A text file names the source, and lists none of its objects, which reading it brings in.
    context->export_({}, files / "text");
    EXPECT_EQ(lines_of(files / "text.ctx", "mk "), 1);
    EXPECT_EQ(lines_of(files / "text.ctx", "src "), 1);

    // Once memory is back, an update of the import alone brings in what it left out, in the files
    // of a directory too, and the source is whole again.
    context->update_source(path);
    context->wait_updates();
    EXPECT_EQ(context->count("title"), titles);
    EXPECT_EQ(context->count(), objects + 1);
    EXPECT_THAT(context->take_reports(), testing::IsEmpty());
    const std::vector<int> whole = answers(*context);

    // Once the source is gone, it can be read in again whole.
    context->final_source(path);
    context->wait_updates();
    context->import_file(path);
    EXPECT_EQ(context->count("title"), titles);
    EXPECT_EQ(context->count(), objects + 1);
    EXPECT_EQ(context->count(R"(name is "mine")"), 1);
    context.reset();

    ASSERT_EQ(answers_from_scratch(descriptions), found);
    {
      TestContext loaded;
      loaded.load(files / "saved");
      ASSERT_EQ(answers(loaded), found);
    }
    {
      TestContext imported;
      imported.import({}, files / "text");
      imported.wait_updates();
      EXPECT_EQ(imported.count("title"), titles);
      EXPECT_EQ(imported.count(), objects + 1);
      if (!rule_dropped) {
        ASSERT_EQ(answers(imported), whole);
      }
    }
  }
  EXPECT_GT(allocations, 100U);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, ImportOutOfMemory,
                         testing::Combine(testing::ValuesIn(shapes), testing::Bool()),
                         [](const auto& info) {
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) ? "AndAllAfter" : "Once");
                         });

// Saves a context in which the files of a directory all wait for what they hold, for memory ran out
// at the first object of its import. False if memory never ran out there.
bool save_cut_short_at_the_first_object(const std::string& tree, const std::string& name) {
  for (std::size_t n = 1;; ++n) {
    TestContext context;
    {
      const Threads_common::Lock lock;
      context.init_source(nullptr, tree, context.query("all"));
      FailingAllocations::fail_at(n, false, true);
    }
    context.wait_updates();
    FailingAllocations::stop();
    const std::vector<std::string> reports = context.take_reports();
    if (reports.size() == 1 && counts_in(reports[0]) == std::pair{0, 6}) {
      context.save(name);
      return true;
    }
    if (!FailingAllocations::failed()) return false;
  }
}

// When memory runs out as the files of a directory are read again, those still to be read are left
// for the next Update, as the rest of an import is: none is read after the one that ran out. Each
// file holds the records of a decade of its own.
TEST(UpdateOfADirectoryOutOfMemory, LeavesTheFilesAfterTheOneThatRanOutForTheNextUpdate) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const ScratchDirectory files;
  const std::string tree = files / "tree";
  for (const int first : {0, 10, 20}) {
    bibliography(files, "tree/" + std::to_string(first) + ".bib", first, 2);
  }
  const std::string waiting = files / "waiting";
  ASSERT_TRUE(save_cut_short_at_the_first_object(tree, waiting));
  std::size_t cut = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    auto context = std::make_unique<TestContext>();
    context->load(waiting);
    ASSERT_EQ(context->count(), 0);
    {
      const Threads_common::Lock lock;
      context->update_source(tree);
      FailingAllocations::fail_at(n, false, true);
    }
    context->wait_updates();
    FailingAllocations::stop();
    if (!FailingAllocations::failed()) break;

    const std::vector<std::string> reports = context->take_reports();
    if (reports.size() == 1 && counts_in(reports[0]).first >= 0) {
      ++cut;
      std::vector<int> came;
      for (const char* decade :
           {"year in 1990 .. 1999", "year in 2000 .. 2009", "year in 2010 .. 2019"}) {
        came.push_back(context->count(decade));
      }
      const auto short_one = std::ranges::find_if(came, [](int count) { return count < 2; });
      EXPECT_TRUE(short_one == came.end() ||
                  std::all_of(short_one + 1, came.end(), [](int count) { return count == 0; }))
          << testing::PrintToString(came);
    }
    context->update_source(tree);
    context->wait_updates();
    EXPECT_EQ(context->count(), 6);
  }
  EXPECT_GT(cut, 0U);
}

// A context with something of every kind: objects by hand and from two sources, a well, a rule,
// an axiom and a shown feature. The source's file has changed since it was read.
struct Prepared {
  explicit Prepared(const ScratchDirectory& files)
      : source(bibliography(files)),
        other(files.write("other.bib", "@article{o1, title = {Other}}\n")),
        well(files / "well.bib"),
        files(files) {
    mine = context.add(R"(name is "mine", 'kept')");
    context.import_file(source);
    context.import_file(other);
    context.init_well(well, context.query("title"));
    context.init_rule(context.query(R"(title contains "Word1")"),
                      {ChangeKind::Extr, context.query("'kept'")});
    context.add_axiom(nullptr, feature("'kept'"), feature("'liked'"));
    context.add_feature(feature("'loose'"));
    context.wait_updates();
    imported = context.objects("title").elements().front();
    files.write("entries.bib",
                files.read("entries.bib") + "@article{k9, title = {Word9}, year = 2001}\n");
  }

  // All that a save keeps, which is the whole context, waiting updates too.
  std::string saved() {
    context.save(files / "snapshot");
    return files.read("snapshot.neb");
  }

  // What the context answers and writes, which a context made another way can be held against.
  std::string written() {
    context.export_({}, files / "text");
    std::string text = files.read("text.ctx");
    if (file_exists(well)) text += "well:\n" + files.read("well.bib");
    for (const int count : answers(context)) text += " " + std::to_string(count);
    return text;
  }

  TestContext context;
  std::string source;
  std::string other;  // a second source
  std::string well;
  const ScratchDirectory& files;
  ObjectId mine = Oid::none;
  ObjectId imported = Oid::none;
};

// A change, with its arguments parsed beforehand: the parsers are not what is tested.
struct ContextChange {
  std::string name;
  std::function<std::function<void()>(Prepared&)> make;
};

void PrintTo(const ContextChange& change, std::ostream* out) { *out << change.name; }

std::string test_name(const testing::TestParamInfo<std::tuple<ContextChange, bool>>& info) {
  std::string name = std::get<0>(info.param).name;
  std::ranges::replace(name, ' ', '_');
  return name + (std::get<1>(info.param) ? "_and_all_after" : "");
}

// Runs the reference, with nothing failing, in a context of its own, and then the change at each
// allocation in turn. A context that has been put back as it was is used for the next one.
template <class Attempt>
void at_each_allocation(const ContextChange& change, const Attempt& attempt) {
  const ScratchDirectory files;
  std::string reference;
  {
    Prepared prepared(files);
    change.make(prepared)();
    prepared.context.wait_updates();
    reference = prepared.written();
  }
  auto prepared = std::make_unique<Prepared>(files);
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    // Parsing the arguments may make terms, and comes first.
    const std::function<void()> make = change.make(*prepared);
    const std::string before = prepared->saved();
    const bool undone = attempt(*prepared, make, n);
    const bool failed = FailingAllocations::failed();
    if (undone) {
      ASSERT_EQ(prepared->saved(), before);
      continue;
    }
    // The failure was got over on the way, or nothing failed.
    prepared->context.wait_updates();
    ASSERT_EQ(prepared->written(), reference);
    if (!failed) {
      EXPECT_GT(n, 1U) << "the change took no memory";
      break;
    }
    prepared.reset();
    prepared = std::make_unique<Prepared>(files);
  }
}

const std::vector<ContextChange> window_changes = {
    {"making an object",
     [](Prepared& p) {
       return [&p, d = descr(R"(title is "New")"), q = p.context.query("all")] {
         p.context.make_obj(d, q);
       };
     }},
    {"removing an object",
     [](Prepared& p) {
       return [&p, c = ChangeKind{ChangeKind::Rem}] { p.context.update_obj(p.mine, c); };
     }},
    {"moving an object",
     [](Prepared& p) {
       return [&p, c = ChangeKind{ChangeKind::Extr, p.context.query("'moved'")}] {
         p.context.update_obj(p.imported, c);
       };
     }},
    {"showing a feature",
     [](Prepared& p) { return [&p, f = feature("'shown'")] { p.context.add_feature(f); }; }},
    {"hiding a feature",
     [](Prepared& p) { return [&p, f = feature("'loose'")] { p.context.del_feature(f); }; }},
    {"freeing a node",
     [](Prepared& p) { return [&p, f = feature("'loose'")] { p.context.del_node(f); }; }},
    {"declaring an axiom",
     [](Prepared& p) {
       return [&p, f = feature("'liked'"), g = feature("'seen'")] {
         p.context.add_axiom(nullptr, f, g);
       };
     }},
    {"updating a source", [](Prepared& p) { return [&p] { p.context.update_source(p.source); }; }},
    {"moving a source",
     [](Prepared& p) {
       return [&p, q = p.context.query("'moved'")] { p.context.move_source(p.source, q); };
     }},
    {"removing a source", [](Prepared& p) { return [&p] { p.context.final_source(p.source); }; }},
    {"renaming a source",
     [](Prepared& p) {
       return [&p, to = p.files / "renamed.bib"] { p.context.relocate_source(p.source, to); };
     }},
    // The source in the way goes first.
    {"renaming a source onto another",
     [](Prepared& p) { return [&p] { p.context.relocate_source(p.source, p.other); }; }},
    {"making a well",
     [](Prepared& p) {
       return [&p, to = p.files / "new.m3u", q = p.context.query("year")] {
         p.context.init_well(to, q);
       };
     }},
    {"moving a well",
     [](Prepared& p) {
       return [&p, q = p.context.query("year")] { p.context.move_well(p.well, q); };
     }},
    {"removing a well", [](Prepared& p) { return [&p] { p.context.final_well(p.well); }; }},
    {"making a rule",
     [](Prepared& p) {
       return [&p, q = p.context.query("year"),
               c = ChangeKind{ChangeKind::Extr, p.context.query("'dated'")}] {
         p.context.init_rule(q, c);
       };
     }},
    {"removing a rule",
     [](Prepared& p) {
       return [&p, q = p.context.query(R"(title contains "Word1")"),
               c = ChangeKind{ChangeKind::Extr, p.context.query("'kept'")}] {
         p.context.final_rule(q, c);
       };
     }},
};

class WindowOutOfMemory : public testing::TestWithParam<std::tuple<ContextChange, bool>> {};

// The window's thread makes the change, with the update thread kept waiting.
TEST_P(WindowOutOfMemory, UndoesTheChangeWholeAndSaysSo) {
  const auto& [change, all_after] = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  at_each_allocation(change, [&](Prepared&, const auto& make, std::size_t n) {
    const Threads_common::Lock lock;
    FailingAllocations::fail_at(n, all_after);
    bool undone = false;
    try {
      make();
    } catch (const Failure& error) {
      EXPECT_THAT(error.what(), testing::StartsWith("Memory ran out"));
      undone = true;
    } catch (const std::bad_alloc&) {
      // With nothing left at all, not even the message can be made.
      EXPECT_TRUE(all_after);
      undone = true;
    }
    FailingAllocations::stop();
    return undone;
  });
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, WindowOutOfMemory,
                         testing::Combine(testing::ValuesIn(window_changes), testing::Bool()),
                         test_name);

// Updates that make no others, so that the one that fails is the one that was queued.
const std::vector<ContextChange> thread_changes = {
    {"a removal",
     [](Prepared& p) { return [&p] { p.context.push_updates({update::Remove{p.mine}}); }; }},
    {"an update from a source",
     [](Prepared& p) {
       return [&p] {
         p.context.push_updates({update::Update{p.imported, lex(R"(title is "Word8")")}});
       };
     }},
    {"removing a well",
     [](Prepared& p) { return [&p] { p.context.push_updates({update::Final_well{p.well}}); }; }},
    {"removing a rule",
     [](Prepared& p) {
       return [&p] {
         p.context.push_updates(
             {lexed<update::Final_rule_extr>(R"(title contains "Word1")", "'kept'")});
       };
     }},
};

class UpdateOutOfMemory : public testing::TestWithParam<std::tuple<ContextChange, bool>> {};

// The update thread applies the update, and the window is told.
TEST_P(UpdateOutOfMemory, UndoesTheUpdateWholeAndReportsIt) {
  const auto& [change, all_after] = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  at_each_allocation(change, [&](Prepared& p, const auto& make, std::size_t n) {
    {
      const Threads_common::Lock lock;
      make();
      FailingAllocations::fail_at(n, all_after, true);
    }
    p.context.wait_updates();
    FailingAllocations::stop();
    if (!FailingAllocations::failed()) return false;
    const std::vector<std::string> reports = p.context.take_reports();
    // With nothing left at all, not even the report can be made.
    EXPECT_TRUE(reports.size() == 1 || (all_after && reports.empty())) << reports.size();
    for (const std::string& report : reports) EXPECT_THAT(report, HasSubstr("Memory ran out"));
    // The room that running out let go is held again once the work that failed has gone.
    EXPECT_TRUE(Threads_common::mutex(Reserve::held));
    return true;
  });
}

// A context holds room for running out from the start, before any work has needed it.
TEST(RoomForRunningOut, IsHeldByAContextFromTheStart) {
  Threads_common::mutex(Reserve::release);
  const TestContext context;
  EXPECT_TRUE(Threads_common::mutex(Reserve::held));
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, UpdateOutOfMemory,
                         testing::Combine(testing::ValuesIn(thread_changes), testing::Bool()),
                         test_name);

}  // namespace
}  // namespace velkaro
