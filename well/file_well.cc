#include "well/file_well.h"

#include <iostream>
#include <new>
#include <system_error>
#include <utility>

#include "src/platform/files.h"
#include "src/syntax/parsing.h"
#include "src/syntax/printer.h"

namespace velkaro {

class FileWellKind::Instance final : public Well {
 public:
  Instance(const FileWellKind& format, std::string path)
      : Well(format), format_(format), path_(std::move(path)) {}

  // Once the file is written, the well is made, whether or not its program is there to show it.
  // When the system cannot even start one, the well is not made, and leaves no file.
  void init(const Contents& contents) override {
    update(contents);
    try {
      show();
    } catch (const SystemError&) {
      remove_file(path_);
      throw;
    }
  }

  void update(const Contents& contents) override {
    replace_file(path_, format_.text(path_, contents));
  }

  void final(const Contents& /*contents*/) override { remove_file(path_); }

  void move(const std::string& location) override {
    std::string path = path_of_string(location);
    rename_file(path_, path);
    path_ = std::move(path);
  }

  std::string url() const override { return path_; }

  void cmd(const Contents& /*contents*/, TokenStream& command) override {
    if (command.accept("open")) open();
  }

  void save(Writer& out) const override { out.put(path_); }

 private:
  // A program that cannot be started for want of memory goes unreported, as one that is missing
  // does. False then.
  bool show() const {
    try {
      open();
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  // A system that has no room to start the program, such as for one more thread, is a SystemError.
  void open() const {
    try {
      format_.open(path_);
    } catch (const std::system_error& error) {
      throw SystemError(
          path_ + ": the system could not start a program to show it: " + error.code().message());
    }
  }

  const FileWellKind& format_;
  std::string path_;
};

std::shared_ptr<Well> FileWellKind::make(const std::string& location) const {
  std::string path = path_of_string(location);
  check_path(path);
  return std::make_shared<Instance>(*this, std::move(path));
}

// The path is not checked: a well may have been renamed to anything.
std::shared_ptr<Well> FileWellKind::load(Reader& in) const {
  return std::make_shared<Instance>(*this, in.get<std::string>());
}

std::string expect_string(TokenStream& content) {
  return Syntax::expect(content.take<Token::String>(), "").text;
}

void report_left_out(const std::string& well, const std::string& name, const std::string& reason) {
  std::cerr << well + ": left out " + Syntax::stringizer({Token::String{name}}) + ", " + reason +
                   "\n";
}

}  // namespace velkaro
