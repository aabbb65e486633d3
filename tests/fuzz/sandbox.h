#pragma once

#include <filesystem>
#include <string>

#include "common/context/context.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {

// The real engine, made harmless: a context file may name any path, and wells write, rename and
// delete files and start programs. Here no source or well can be made or loaded outside a scratch
// directory, no file outside it can be written or renamed, and no program is started.
//
// That directory is the current one meanwhile, so that inputs can name its files as "./name".
class Sandbox : private FakePlatform {
 public:
  Sandbox();
  ~Sandbox() override;

  // Empties the context and the directory.
  void reset();

  // Waits for the pending updates, but only briefly if there are rules, which may undo each other
  // without end.
  void settle();

  const ScratchDirectory directory;
  Context context;

 private:
  int open(const std::string& path, int flags, mode_t mode) override;
  int rename(const std::string& from, const std::string& to) override;
  int sync(int /*file*/) override { return 0; }

  std::filesystem::path previous_directory_ = std::filesystem::current_path();
};

}  // namespace velkaro
