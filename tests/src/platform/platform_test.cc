/*
 * Starts real programs and looks at what they leave behind, in a scratch directory and among the
 * children of the test process.
 */
#include "src/platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/scratch_directory.h"

namespace velkaro {
namespace {

// Running or dead. Looking does not reap them.
bool has_children() {
  siginfo_t info{};
  // With no child left waitid fails with ECHILD; for one still running WNOHANG makes it return 0
  // at once.
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST(Launch, PassesArgumentsUntouched) {
  const ScratchDirectory dir;
  const std::string name = "a b;'$HOME' \"`id`\" *";
  Platform::current().launch({"touch", dir / name}, Platform::Launch::and_wait);
  Platform::current().launch({"velkaro-no-such-program"}, Platform::Launch::and_wait);
  EXPECT_EQ(dir.names(), std::vector{name});
  EXPECT_FALSE(has_children());
}

TEST(Launch, ReturnsWhileTheProgramRunsAndLeavesNoZombie) {
  const ScratchDirectory dir;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Opening a pipe to read blocks until a writer comes, so cat is surely still there at the check
  // below.
  Platform::current().launch({"cat", dir / "pipe"}, Platform::Launch::in_background);
  EXPECT_TRUE(has_children());

  // Opening waits for cat to open its end, and closing gives it end of file, so it exits. The loop
  // then ends only once the child has been reaped.
  std::ofstream(dir / "pipe").close();
  while (has_children()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
}  // namespace velkaro
