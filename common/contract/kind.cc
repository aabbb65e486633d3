#include "common/contract/kind.h"

#include <filesystem>

#include "src/platform/files.h"

namespace velkaro {

std::string path_of_string(const std::string& location) {
  // The system would stop reading there, and so take every name below a directory for the
  // directory.
  if (location.find('\0') != std::string::npos) {
    throw InvalidArgument("A file name cannot hold a null character.");
  }
  if (!is_implicit(location)) return location;
  std::error_code error;
  const std::string directory = std::filesystem::current_path(error);
  if (error) throw SystemError(location, error.value());
  return join_path(directory, location);
}

}  // namespace velkaro
