/*
 * Takes file names apart for the window's title and the file dialogs, and completes them with a
 * directory from the environment. The last component begins after the last separator, which is a
 * slash anywhere and on Win32 also a backslash.
 */
#include "interface/browser/file_names.h"

#include <cstdlib>
#include <filesystem>

#include "src/platform/files.h"
#include "src/platform/platform.h"

namespace velkaro::Gui {
namespace {

const char* data_variable() { return std::getenv("VORIDEVOZUZ"); }

char separator() { return Platform::current().os_type() == "Win32" ? '\\' : '/'; }

// Where the last component begins.
std::size_t last_component(const std::string& name) {
  const std::size_t before = name.find_last_of({'/', separator()});
  return before == std::string::npos ? 0 : before + 1;
}

}  // namespace

std::string title(const std::string& name) {
  return name.empty() ? "Velkaro" : "Velkaro - " + name.substr(last_component(name));
}

std::string base_name(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // The dot of a directory does not count: "a.b/c" is kept whole, while "a/b.c" gives "a/b". With
  // no dot at all, rfind gives npos and substr then returns the whole name.
  return dot < last_component(name) ? name : name.substr(0, dot);
}

std::string file_of_string(const std::string& name) {
  const char* directory = data_variable();
  return directory != nullptr && is_implicit(name) ? join_path(directory, name) : name;
}

std::optional<std::string> data_directory() {
  const char* directory = data_variable();
  if (directory == nullptr) return std::nullopt;
  return std::string(directory) + separator();
}

std::string current_directory() {
  std::error_code removed;
  // With an error code the call does not throw, and a failure gives "." instead.
  const std::string directory = std::filesystem::current_path(removed);
  return (removed ? "." : directory) + separator();
}

std::string directory_of(const std::string& name) {
  const std::size_t length = last_component(name);
  return length == 0 ? std::string{'.', separator()} : name.substr(0, length);
}

}  // namespace velkaro::Gui
