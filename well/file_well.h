// What every kind of well has in common: one file, which is written whole from the contents.
#pragma once

#include <memory>
#include <string>

#include "common/contract/well.h"

namespace velkaro {

class FileWellKind : public WellKind {
 public:
  std::shared_ptr<Well> make(const std::string& location) const final;
  std::shared_ptr<Well> load(Reader& in) const final;

 private:
  class Instance;

  // Throws InvalidArgument unless this kind writes files of that name.
  virtual void check_path(const std::string& path) const = 0;

  // All that the file at that path is to hold. The file is not touched until this has succeeded.
  virtual std::string text(const std::string& path, const Well::Contents& contents) const = 0;

  // Shows the file in an outside program.
  virtual void open(const std::string& path) const = 0;
};

// The string that a content must hold next. Throws a SyntaxError if it does not.
std::string expect_string(TokenStream& content);

// Tells the user, on standard error, of something that a well leaves out of its file.
void report_left_out(const std::string& well, const std::string& name, const std::string& reason);

}  // namespace velkaro
