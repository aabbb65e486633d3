#include <gmock/gmock.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro {
namespace {

// A sanitizer's shadow memory takes terabytes of address space, and its heap is its own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED
#endif
#endif

constexpr std::size_t megabyte = std::size_t{1} << 20;

// The address space that this process takes, in bytes.
std::size_t address_space() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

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
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizer's own heap";
#endif
  const std::size_t before = address_space();
  const TestContext context;
  EXPECT_LT(address_space() - before, 64 * megabyte);
}

TEST(UnderAMemoryLimit, AContextStartsAndImports) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizer's own heap";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScratchDirectory files;
  const std::string path = bibliography(files, 3000);
  for (const std::size_t room : {96 * megabyte, 400 * megabyte}) {
    SCOPED_TRACE(room / megabyte);
    EXPECT_EXIT(
        {
          rlimit limit{};
          getrlimit(RLIMIT_AS, &limit);
          limit.rlim_cur = address_space() + room;
          setrlimit(RLIMIT_AS, &limit);
          TestContext context;
          context.import_file(path);
          std::exit(context.count() == 3000 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace velkaro
