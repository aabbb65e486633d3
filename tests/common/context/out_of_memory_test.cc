// An import for which memory runs out in the update thread, at each of its allocations in turn.
// The update that failed is undone, the rest of the import is dropped, and the window is told how
// much came in; the context stays sound, and is saved, written as text and used as any other.
#include <gmock/gmock.h>

#include <regex>

#include "tests/support/failing_allocations.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro {
namespace {

using testing::HasSubstr;

constexpr int records = 4;

std::string bibliography(const ScratchDirectory& files) {
  std::string text;
  for (int i = 0; i < records; ++i) {
    text += "@article{k" + std::to_string(i) + ", title = {Word" + std::to_string(i % 3) +
            " and more " + std::to_string(i) + "}, author = {Smith and Other" + std::to_string(i) +
            "}, year = " + std::to_string(1990 + i) + "}\n";
  }
  return files.write("entries.bib", text);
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

class ImportOutOfMemory : public testing::TestWithParam<bool> {};

TEST_P(ImportOutOfMemory, IsUndoneDroppedToldAndCanBeRemoved) {
  const bool all_after = GetParam();
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const ScratchDirectory files;
  const std::string path = bibliography(files);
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
      EXPECT_EQ(context->count(), records + 1);
      EXPECT_THAT(context->take_reports(), testing::IsEmpty());
      break;
    }

    // With nothing left at all, not even the report can be made.
    const std::vector<std::string> reports = context->take_reports();
    ASSERT_TRUE(reports.size() == 1 || (all_after && reports.empty())) << reports.size();
    for (const std::string& report : reports) EXPECT_THAT(report, HasSubstr("Memory ran out"));
    EXPECT_EQ(context->count(R"(name is "mine")"), 1);
    // An update of a rule that is dropped leaves its object without what the rule would give it,
    // which a text file, with the rule in it, gives again.
    // With nothing left at all, the rest of the import was not even dropped.
    bool rule_dropped = reports.empty();
    for (const std::string& report : reports) {
      if (const auto [came, all] = counts_in(report); came >= 0) {
        EXPECT_EQ(came, context->count("title"));
        EXPECT_EQ(all, records);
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
    context->export_({}, files / "text");

    // Once memory is back, an update brings in what the import left out.
    context->update_source(path);
    context->wait_updates();
    EXPECT_EQ(context->count("title"), records);
    EXPECT_THAT(context->take_reports(), testing::IsEmpty());

    // Once the source is gone, it can be read in again whole.
    context->final_source(path);
    context->wait_updates();
    context->import_file(path);
    EXPECT_EQ(context->count("title"), records);
    EXPECT_EQ(context->count(R"(name is "mine")"), 1);
    context.reset();

    ASSERT_EQ(answers_from_scratch(descriptions), found);
    {
      TestContext loaded;
      loaded.load(files / "saved");
      ASSERT_EQ(answers(loaded), found);
    }
    if (!rule_dropped) {
      TestContext imported;
      imported.import({}, files / "text");
      imported.wait_updates();
      ASSERT_EQ(answers(imported), found);
    }
  }
  EXPECT_GT(allocations, 100U);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, ImportOutOfMemory, testing::Bool(),
                         [](const auto& info) { return info.param ? "AndAllAfter" : "Once"; });

}  // namespace
}  // namespace velkaro
