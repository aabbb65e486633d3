#include "src/platform/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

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

// Holds a lock on the file as a replacement does while it writes, whatever process that is in.
class Writer {
 public:
  explicit Writer(const std::string& path) : descriptor_(::open(path.c_str(), O_WRONLY)) {
    struct flock lock{};
    lock.l_type = F_WRLCK;
    EXPECT_EQ(::fcntl(descriptor_, F_OFD_SETLK, &lock), 0);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { ::close(descriptor_); }

 private:
  int descriptor_;
};

// A name of the form that replacements give their temporaries, with this random part.
std::string temporary(char digit) { return ".velkaro-" + std::string(32, digit) + ".tmp"; }

TEST(ReplaceFile, RemovesOnlyTheTemporariesThatNoProcessWrites) {
  const ScratchDirectory dir;
  const Texts written = {temporary('7'), temporary('a')};
  const Texts left_behind = {temporary('0'), temporary('f'),
                             ".velkaro-0123456789abcdef0123456789abcdef.tmp"};
  // Names that a process may give again, as the earlier ones of a process number and a serial, are
  // never taken for abandoned.
  const Texts other = {".velkaro-77-0.tmp",      ".velkaro-1-0.tmp",
                       temporary('7') + "~",     temporary('A'),
                       temporary('g'),           ".velkaro-" + std::string(31, '7') + ".tmp",
                       temporary('7').substr(1), "notes"};
  std::vector<std::unique_ptr<Writer>> writers;
  for (const std::string& name : written) {
    writers.push_back(std::make_unique<Writer>(dir.write("real/" + name, "being written")));
  }
  for (const std::string& name : left_behind) {
    dir.write("real/" + name, "left behind");
    dir.write(name, "not in the directory of the file");
  }
  for (const std::string& name : other) dir.write("real/" + name, "kept");
  const Texts not_files = {temporary('1'), temporary('2'), temporary('3')};
  fs::create_directory(dir / ("real/" + not_files[0]));
  fs::create_symlink("notes", dir / ("real/" + not_files[1]));
  ASSERT_EQ(mkfifo((dir / ("real/" + not_files[2])).c_str(), 0600), 0);
  fs::create_symlink("real/notes", dir / "link");

  replace_file(dir / "link", "new");

  Texts left;
  for (const auto& entry : fs::directory_iterator(dir / "real")) {
    left.push_back(entry.path().filename());
  }
  Texts expected = written;
  for (const Texts& kept : {other, not_files})
    expected.insert(expected.end(), kept.begin(), kept.end());
  EXPECT_THAT(left, UnorderedElementsAreArray(expected));
  EXPECT_EQ(dir.read("real/notes"), "new");
  for (const std::string& name : written) EXPECT_EQ(dir.read("real/" + name), "being written");
  EXPECT_EQ(dir.names().size(), left_behind.size() + 2);
}

// Each one-shot saver in a sandbox of its own is process 1 there. One that is killed leaves its
// temporary, which a sweep removes; the name of the next one's must not be that name again, which a
// sweep that checked the first file would then remove by.
TEST(ReplaceFile, NamesEachTemporaryAfreshInEveryProcessNamespace) {
  const ScratchDirectory dir;
  const std::string path = dir / "notes";
  Texts names;
  for (int saver = 0; saver < 2; ++saver) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // In a namespace of its own, the next child is process 1; without the right to make one, it
      // is an ordinary process.
      const bool sandboxed = ::unshare(CLONE_NEWPID) == 0;
      const pid_t saver_process = ::fork();
      if (saver_process == 0) {
        FileReplacement replacement(path);
        replacement.write("half");
        ::_exit(0);  // as if killed: the temporary stays
      }
      int status = 0;
      ::waitpid(saver_process, &status, 0);
      ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (sandboxed ? 0 : 2) : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 1);
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no right to make a process namespace";
    ASSERT_EQ(dir.names().size(), 1U);
    names.push_back(dir.names().front());
    fs::remove(dir / names.back());
  }
  EXPECT_NE(names[0], names[1]);
}

// Creates the files that are replacements' temporaries and, before they can lock them, reads one
// as a sweep in another process would: the sweep either still holds its lock, or has already
// removed the name and let the file go.
class SweptAtOnce : public FakePlatform {
 public:
  enum class Sweep { holding, removed };

  SweptAtOnce(int times, Sweep sweep) : times_(times), sweep_(sweep) {}
  SweptAtOnce(const SweptAtOnce&) = delete;
  SweptAtOnce& operator=(const SweptAtOnce&) = delete;
  ~SweptAtOnce() override {
    for (const int sweep : sweeps) ::close(sweep);
  }

  int open(const std::string& path, int flags, mode_t mode) override {
    const int descriptor = FakePlatform::open(path, flags, mode);
    if (descriptor >= 0 && (flags & O_CREAT) != 0 && std::ssize(sweeps) < times_) {
      sweeps.push_back(::open(path.c_str(), O_RDONLY));
      struct flock lock{};
      lock.l_type = F_RDLCK;
      EXPECT_EQ(::fcntl(sweeps.back(), F_OFD_SETLK, &lock), 0);
      if (sweep_ == Sweep::removed) {
        EXPECT_EQ(::unlink(path.c_str()), 0);
        ::close(std::exchange(sweeps.back(), -1));
      }
    }
    return descriptor;
  }

  std::vector<int> sweeps;

 private:
  int times_;
  Sweep sweep_;
};

TEST(ReplaceFile, RemovesATemporaryThatItGivesUp) {
  for (const auto sweep : {SweptAtOnce::Sweep::holding, SweptAtOnce::Sweep::removed}) {
    SCOPED_TRACE(sweep == SweptAtOnce::Sweep::holding ? "holding" : "removed");
    const ScratchDirectory dir;
    const std::string path = dir.write("notes", "old");
    {
      const SweptAtOnce platform(2, sweep);
      replace_file(path, "new");
      EXPECT_EQ(platform.sweeps.size(), 2U);
    }
    EXPECT_THAT(dir.names(), ElementsAre("notes"));
    EXPECT_EQ(read_file(path), "new");
  }
}

TEST(ReplaceFile, HoldsItsTemporaryAgainstOtherSweeps) {
  const ScratchDirectory dir;
  FileReplacement replacement(dir / "notes");
  replacement.write("half");
  ASSERT_EQ(dir.names().size(), 1U);
  const std::string temporary = dir / dir.names().front();
  const int descriptor = ::open(temporary.c_str(), O_RDONLY);
  struct flock lock{};
  lock.l_type = F_RDLCK;
  EXPECT_EQ(::fcntl(descriptor, F_OFD_SETLK, &lock), -1);
  ::close(descriptor);
  replacement.commit();
  EXPECT_EQ(dir.read("notes"), "half");
}

// The flags of the one descriptor of this process that reads the file, as the system shows them.
int status_flags_of(const std::string& path) {
  std::vector<int> flags;
  for (const auto& link : fs::directory_iterator("/proc/self/fd")) {
    std::error_code gone;
    if (fs::read_symlink(link, gone) != path) continue;
    std::ifstream info("/proc/self/fdinfo/" + link.path().filename().native());
    for (std::string line; std::getline(info, line);) {
      if (line.starts_with("flags:")) flags.push_back(std::stoi(line.substr(6), nullptr, 8));
    }
  }
  EXPECT_EQ(flags.size(), 1U);
  return flags.empty() ? -1 : flags.front();
}

TEST(InputFile, OfARegularFileRefusesWhatIsNot) {
  const ScratchDirectory dir;
  Texts special = dir.special_files("");
  Texts kinds = {"a named pipe", "a device", "a directory", "a socket"};
  // A terminal cannot be opened by a process that has none.
  fs::create_symlink("/dev/tty", dir / "tty");
  special.push_back("tty");
  kinds.push_back("a device");
  for (std::size_t i = 0; i < special.size(); ++i) {
    const std::string path = dir / special[i];
    EXPECT_EQ(error_of<NotRegularFile>([&] { InputFile(path, InputFile::Kind::regular); }),
              path + ": Not a regular file but " + kinds[i]);
    EXPECT_EQ(error_of<NotRegularFile>([&] { read_file(path, InputFile::Kind::regular); }),
              path + ": Not a regular file but " + kinds[i]);
  }
  const std::string notes = dir.write("notes", "text");
  fs::create_symlink(notes, dir / "link");
  InputFile linked(dir / "link", InputFile::Kind::regular);
  std::string contents(8, '\0');
  contents.resize(linked.read(contents));
  EXPECT_EQ(contents, "text");
  EXPECT_EQ(linked.size(), 4U);
  EXPECT_EQ(status_flags_of(notes) & O_NONBLOCK, 0);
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
