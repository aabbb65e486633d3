#include "common/contract/kind.h"

#include <filesystem>

#include "src/platform/files.h"

namespace velkaro {

std::string path_of_string(const std::string& location) {
  if (!is_implicit(location)) return location;
  std::error_code error;
  const std::string directory = std::filesystem::current_path(error);
  if (error) throw SystemError(location, error.value());
  return join_path(directory, location);
}

}  // namespace velkaro
