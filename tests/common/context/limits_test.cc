#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "src/platform/reserve.h"
#include "tests/support/address_space.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro {
namespace {

std::string bibliography(const ScratchDirectory& files, int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i) {
    text += "@misc{k" + std::to_string(i) + ", title = {word" + std::to_string(i % 97) + " and " +
            std::to_string(i) + "}, year = " + std::to_string(1950 + i % 70) + "}\n";
  }
  return files.write("entries.bib", text);
}

// Address space that a context takes ahead of its heap would be refused under a limit, and would
// leave no room for the threads that come after it.
TEST(UnderAMemoryLimit, AContextTakesNoAddressSpaceAhead) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  const std::size_t before = address_space();
  const TestContext context;
  EXPECT_LT(address_space() - before, 64 * megabyte);
}

TEST(UnderAMemoryLimit, AContextStartsAndImports) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScratchDirectory files;
  const std::string path = bibliography(files, 3000);
  for (const std::size_t room : {96 * megabyte, 400 * megabyte}) {
    SCOPED_TRACE(room / megabyte);
    EXPECT_EXIT(
        {
          limit_address_space(room);
          TestContext context;
          context.import_file(path);
          std::exit(context.count() == 3000 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Titles of words that no other entry has, so that the lattice grows much faster than the file.
std::string wordy_bibliography(const ScratchDirectory& files, int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    text += "@misc{k" + n + ", title = {Alpha" + n + " Beta" + n + " Gamma" + n + " Delta" + n +
            "}, author = {Writer" + n + "}, year = " + std::to_string(1950 + i % 70) + "}\n";
  }
  return files.write("wordy.bib", text);
}

// The import stops where memory runs out, says so and how far it came, and leaves what was there
// before; the context can then be saved, and takes a smaller file once the large one is removed.
// By then the room held back for running out has come back, though the heap may keep the address
// space that the large import took, and a load holds it too.
TEST(UnderAMemoryLimit, AnImportThatDoesNotFitIsDroppedAndTold) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScratchDirectory files;
  constexpr int entries = 60000;
  const std::string large = wordy_bibliography(files, entries);
  const std::string small = bibliography(files, 100);
  const auto import_and_save = [&] {
    TestContext context;
    context.add(R"(name is "mine")");
    context.import_file(large);
    const std::vector<std::string> reports = context.take_reports();
    std::smatch counts;
    if (reports.size() != 1 ||
        !std::regex_search(reports[0], counts, std::regex("(\\d+) of (\\d+) records"))) {
      return 2;
    }
    const int came = context.count("title");
    if (std::stoi(counts[1]) != came || std::stoi(counts[2]) != entries || came == entries) {
      return 3;
    }
    if (context.count(R"(name is "mine")") != 1) return 4;
    std::cerr << reports[0] << '\n';
    context.save(files / "partial");
    context.final_source(large);
    context.wait_updates();
    context.import_file(small);
    if (context.count("title") != 100 || context.count() != 101) return 5;
    const Threads_common::Lock lock;
    if (!Reserve::held()) return 7;
    return came;
  };
  // The death test runs in a process of its own, which has its own scratch directory.
  EXPECT_EXIT(
      {
        limit_address_space(224 * megabyte);
        const int came = import_and_save();
        if (came < 10) std::exit(came);
        TestContext loaded;
        loaded.load(files / "partial");
        const bool same = loaded.count("title") == came && loaded.count(R"(name is "mine")") == 1;
        if (!same) std::exit(6);
        bool held = false;
        {
          const Threads_common::Lock lock;
          held = Reserve::held();
        }
        std::exit(held ? 0 : 8);
      },
      testing::ExitedWithCode(0), "Memory ran out while importing .*wordy.bib");
}

}  // namespace
}  // namespace velkaro
