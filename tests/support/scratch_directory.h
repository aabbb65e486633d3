#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// A new, empty directory that is removed again with all that it holds.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const;

  // Writes a file, and the directories that lead to it, and returns its path.
  std::string write(std::string_view name, std::string_view contents) const;
  std::string read(std::string_view name) const;

  // Makes a named pipe, a link to /dev/zero, a directory and a socket, which a reader would wait
  // on, never finish or be unable to read or open, and returns their names: each the word for it
  // and the extension.
  std::vector<std::string> special_files(std::string_view extension) const;

  // The names directly in the directory, hidden ones too, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

}  // namespace velkaro
