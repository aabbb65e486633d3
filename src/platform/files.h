// Reading and replacing files. Every failure is a SystemError that names the file.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/error.h"

namespace velkaro {

// What a path that was to be read as a regular file leads to instead, in a word or two: "a named
// pipe", "a socket", "a device" or "a directory".
class NotRegularFile : public SystemError {
 public:
  NotRegularFile(const std::string& path, std::string kind)
      : SystemError(path + ": Not a regular file but " + kind),
        path_(path),
        kind_(std::move(kind)) {}

  const std::string& path() const { return path_; }
  const std::string& kind() const { return kind_; }

 private:
  std::string path_;
  std::string kind_;
};

// A file open for reading.
class InputFile {
 public:
  // What the path may lead to. Only a regular file is sure to end, and to be as long as it says.
  enum class Kind { any, regular };

  // With Kind::regular, anything else (once links are followed) is a NotRegularFile, and a named
  // pipe is refused at once rather than waited on. What is read is then the file that was checked,
  // whatever the path is made to lead to meanwhile.
  explicit InputFile(std::string path, Kind kind = Kind::any);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Fills the buffer, unless the file ends first, and returns the number of bytes read.
  std::size_t read(std::span<char> buffer);

  // Moves as lseek does (SEEK_SET, SEEK_CUR, SEEK_END) and returns the new position.
  std::int64_t seek(std::int64_t offset, int origin);

  // The size that the system gives, which a file of /proc understates.
  std::uint64_t size() const;

 private:
  std::string path_;
  int descriptor_;
};

// The whole file, read from one descriptor, with the kind that InputFile takes.
std::string read_file(const std::string& path, InputFile::Kind kind = InputFile::Kind::any);

// Gives the file these contents in one step: whatever fails, and even if the process is killed, the
// path holds either all of the old contents or all of the new. The file keeps its permissions, and
// a symbolic link to it stays a link. A failure leaves no temporary file behind, and a process that
// is killed leaves one that another process removes, when it first replaces a file in that
// directory. No process removes one that is still being written, from whatever host or namespace.
void replace_file(const std::string& path, std::string_view contents);

// The same, for contents that are written a piece at a time, so that they need not all be in memory
// at once. The old contents stay until commit.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  void write(std::string_view bytes);
  // Writes over the first bytes again.
  void rewrite_start(std::string_view bytes);
  void commit();

 private:
  std::unique_ptr<class Replacement> replacement_;
};

void rename_file(const std::string& from, const std::string& to);
void remove_file(const std::string& path);

// The names of a directory's entries, without "." and "..", in the order that the system gives.
// Memory that runs out while they are read is a bad_alloc, as anywhere else.
std::vector<std::string> entry_names(const std::string& directory);

// In whole seconds since the epoch.
std::time_t modification_time(const std::string& path);

// These follow symbolic links, and answer false when the path cannot be looked up.
bool file_exists(const std::string& path);
bool is_directory(const std::string& path);

// Whether two paths lead to the same file, or would if it existed.
bool same_file(const std::string& a, const std::string& b);

// Whether a path is relative without saying so, as "x" is and "/x", "./x" and "../x" are not.
bool is_implicit(std::string_view path);

// Puts a separator between the two, unless the directory is empty or already ends with one.
std::string join_path(std::string_view directory, std::string_view name);

}  // namespace velkaro
