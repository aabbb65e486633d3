/*
 * Runs the seeds of each fuzz target, whole and damaged, as ordinary tests, and checks how the
 * sandbox takes some awkward paths.
 */
#include <gmock/gmock.h>

#include "tests/fuzz/targets.h"

namespace velkaro {

// Stays outside the unnamed namespace, where argument-dependent lookup would not find it for
// GoogleTest.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

class Replay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(Replay, SeedsAreTakenAndTheirDamagedFormsSurvived) {
  constexpr std::size_t places = 12;
  const FuzzTarget& target = GetParam();
  Sandbox sandbox;
  for (const std::string& seed : target.seeds(sandbox)) {
    EXPECT_TRUE(target.run(sandbox, seed)) << seed;
    // Visits at most 12 places: a seed of 100 bytes gives steps of 9, from 0 to 99. The added 1
    // keeps the step above zero for seeds shorter than 12 bytes.
    for (std::size_t at = 0; at < seed.size(); at += seed.size() / places + 1) {
      std::string damaged = seed;
      damaged[at] ^= 1;
      target.run(sandbox, damaged);
      target.run(sandbox, seed.substr(0, at));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay,
                         testing::ValuesIn(fuzz_targets().begin(), fuzz_targets().end()));

TEST(FuzzFinding, ANullCharacterDoesNotMakeADirectoryItsOwnEntry) {
  using namespace std::string_literals;
  Sandbox sandbox;
  sandbox.directory.write("a.jpg", "");
  // The suffix s keeps what follows the null. A C function would read just "./", the directory
  // itself.
  EXPECT_THROW(sandbox.context.init_source(nullptr, "./\0x"s, Prop::All()), InvalidArgument);
}

TEST(Sandbox, KeepsWellsInside) {
  const ScratchDirectory outside;
  Sandbox sandbox;
  const std::string climbing = "./../.." + (outside / "a.m3u");
  sandbox.context.init_well("./a.m3u", Prop::All());
  // One path is absolute, and the other starts inside the directory and climbs out.
  for (const std::string& path : {outside / "a.m3u", climbing}) {
    EXPECT_THROW(sandbox.context.init_well(path, Prop::All()), SystemError);
    EXPECT_THROW(sandbox.context.relocate_well("./a.m3u", path), SystemError);
  }
  EXPECT_THAT(outside.names(), testing::IsEmpty());
}

}  // namespace
}  // namespace velkaro
