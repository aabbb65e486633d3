/*
 * Gives a test a directory of its own below the system's temporary one, from construction to
 * destruction. The other members resolve names against its path, and write also creates the
 * directories in between. Failed system calls here throw a SystemError with the errno of the call.
 */
#include "tests/support/scratch_directory.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "src/platform/error.h"
#include "src/platform/files.h"

namespace velkaro {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
    : path_(fs::canonical(fs::temp_directory_path()) / "velkaro-XXXXXX") {
  // mkdtemp replaces the six X in place, so path_ holds the final name from here on.
  if (mkdtemp(path_.data()) == nullptr) throw SystemError(path_, errno);
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all reports no failure by exception, which must not leave a
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::operator/(std::string_view name) const {
  return join_path(path_, name);
}

std::string ScratchDirectory::write(std::string_view name, std::string_view contents) const {
  const fs::path file = *this / name;
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

std::string ScratchDirectory::read(std::string_view name) const { return read_file(*this / name); }

std::vector<std::string> ScratchDirectory::special_files(std::string_view extension) const {
  const std::string ending(extension);
  const std::vector<std::string> made = {"pipe" + ending, "zero" + ending, "folder" + ending,
                                         "socket" + ending};
  if (mkfifo((*this / made[0]).c_str(), 0600) != 0) throw SystemError(made[0], errno);
  fs::create_symlink("/dev/zero", *this / made[1]);
  fs::create_directory(*this / made[2]);

  const std::string socket_path = *this / made[3];
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than the field: copy adds no terminator, and the zeros of address
  // supply it.
  if (socket_path.size() >= sizeof address.sun_path) throw SystemError(socket_path, ENAMETOOLONG);
  socket_path.copy(address.sun_path, socket_path.size());
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound =
      listening >= 0 &&
      ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // errno is kept before close can change it.
  const int reason = errno;
  // The socket's name stays in the directory after its descriptor is closed.
  if (listening >= 0) ::close(listening);
  if (!bound) throw SystemError(socket_path, reason);
  return made;
}

std::vector<std::string> ScratchDirectory::names() const {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename());
  // A directory iterator gives names in no particular order.
  std::ranges::sort(found);
  return found;
}

}  // namespace velkaro
