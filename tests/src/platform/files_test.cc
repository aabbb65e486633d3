#include "src/platform/files.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/errors.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;
using testing::AnyOf;
using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAreArray;
using Texts = std::vector<std::string>;

TEST(ReplaceFile, KeepsThePermissions) {
  const ScratchDirectory dir;
  const std::string path = dir.write("notes", "a longer, older text");
  fs::permissions(path, fs::perms{0750});
  replace_file(path, "new");
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms{0750});
}

TEST(ReplaceFile, WritesThroughSymbolicLinks) {
  const ScratchDirectory dir;
  dir.write("real/notes", "old");
  fs::create_symlink("notes", dir / "real/inner");
  fs::create_symlink("real/inner", dir / "outer");
  fs::create_symlink("real/not-yet", dir / "dangling");

  replace_file(dir / "outer", "new");
  replace_file(dir / "dangling", "first");

  EXPECT_TRUE(fs::is_symlink(dir / "outer") && fs::is_symlink(dir / "real/inner"));
  EXPECT_EQ(dir.read("real/notes"), "new");
  EXPECT_EQ(dir.read("real/not-yet"), "first");
}

TEST(ReplaceFile, NamesWhatItCannotReplace) {
  const ScratchDirectory dir;
  fs::create_directory(dir / "folder");
  fs::create_symlink("loop", dir / "loop");
  for (const std::string name : {"folder", "loop", "missing/file"}) {
    EXPECT_THAT(error_of<SystemError>([&] { replace_file(dir / name, "x"); }),
                StartsWith(dir / name + ": "));
  }
  EXPECT_THAT(dir.names(), ElementsAre("folder", "loop"));
}

TEST(ReplaceFile, LeavesOneWholeVersionWhicheverStepFails) {
  const std::string next(5000, 'n');
  int failures = 0;
  for (int n = 1;; ++n, ++failures) {
    SCOPED_TRACE(n);
    const ScratchDirectory dir;
    const std::string path = dir.write("notes", "old");
    FakePlatform platform;
    platform.fail_operation(n);
    const std::string error = error_of<SystemError>([&] { replace_file(path, next); });
    EXPECT_THAT(dir.names(), ElementsAre("notes"));
    if (platform.failure_pending()) {
      EXPECT_EQ(read_file(path), next);
      break;
    }
    EXPECT_THAT(error, StartsWith(path));
    EXPECT_THAT(read_file(path), AnyOf("old", next));
  }
  EXPECT_GT(failures, 8);
}

TEST(ReplaceFile, RemovesOnlyTheTemporariesThatEndedProcessesLeft) {
  const ScratchDirectory dir;
  FakePlatform platform;
  platform.running = {{4242}};
  const std::string own = ".velkaro-" + std::to_string(::getpid()) + "-9.tmp";
  const Texts kept = {".velkaro-4242-0.tmp", own,
                      ".velkaro-77-0.tmp~",  ".velkaro-77.tmp",
                      ".velkaro--77-0.tmp",  "velkaro-77-0.tmp",
                      ".velkaro-x-0.tmp",    "notes"};
  for (const std::string& name : kept) dir.write("real/" + name, "kept");
  for (const std::string name : {".velkaro-77-0.tmp", ".velkaro-78-12.tmp"}) {
    dir.write("real/" + name, "left behind");
    dir.write(name, "not in the directory of the file");
  }
  fs::create_directory(dir / "real/.velkaro-79-0.tmp");
  fs::create_symlink("notes", dir / "real/.velkaro-80-0.tmp");
  fs::create_symlink("real/notes", dir / "link");

  replace_file(dir / "link", "new");

  Texts left;
  for (const auto& entry : fs::directory_iterator(dir / "real")) {
    left.push_back(entry.path().filename());
  }
  Texts expected = kept;
  expected.insert(expected.end(), {".velkaro-79-0.tmp", ".velkaro-80-0.tmp"});
  EXPECT_THAT(left, UnorderedElementsAreArray(expected));
  EXPECT_EQ(dir.read("real/notes"), "new");
  EXPECT_EQ(dir.read("real/" + own), "kept");
  EXPECT_THAT(dir.names(), ElementsAre(".velkaro-77-0.tmp", ".velkaro-78-12.tmp", "link", "real"));
}

TEST(InputFile, OfARegularFileRefusesWhatIsNot) {
  const ScratchDirectory dir;
  const Texts special = dir.special_files("");
  const Texts kinds = {"a named pipe", "a device", "a directory"};
  for (std::size_t i = 0; i < special.size(); ++i) {
    const std::string path = dir / special[i];
    EXPECT_EQ(error_of<SystemError>([&] { InputFile(path, InputFile::Kind::regular); }),
              path + ": Not a regular file but " + kinds[i]);
  }
  fs::create_symlink(dir.write("notes", "text"), dir / "link");
  InputFile linked(dir / "link", InputFile::Kind::regular);
  std::string contents(8, '\0');
  contents.resize(linked.read(contents));
  EXPECT_EQ(contents, "text");
  EXPECT_EQ(linked.size(), 4U);
}

TEST(ReadFile, ReadsFilesThatMisstateTheirSize) {
  EXPECT_THAT(read_file("/proc/self/status"), StartsWith("Name:"));
  const ScratchDirectory dir;
  EXPECT_EQ(read_file(dir.write("empty", "")), "");
  EXPECT_THROW(read_file(dir / "missing"), SystemError);
  EXPECT_THROW(read_file(dir.path()), SystemError);
}

TEST(SameFile, SeesThroughLinksAndDots) {
  const ScratchDirectory dir;
  fs::create_symlink(dir.write("a", ""), dir / "link");
  EXPECT_TRUE(same_file(dir / "a", dir / "link"));
  EXPECT_TRUE(same_file(dir / "missing", dir / "./missing"));
  EXPECT_FALSE(same_file(dir / "a", dir.write("b", "")));
  EXPECT_FALSE(same_file(dir / "a", dir / "missing"));
}

}  // namespace
}  // namespace velkaro
