#include "src/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "src/platform/error.h"
#include "src/platform/platform.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// A replacement's temporary has a name that no other file is ever given, from a random part of 128
// bits, and a lock that its process holds until the temporary is committed or removed. A number of
// the process's own would not do: a process in another namespace, or on another host sharing the
// directory, may have the same one, and every one-shot process in a sandbox of its own is process
// 1. So only the lock tells whether a writer is still there, and a name that a sweep has found
// leads to that file or to none.
constexpr std::string_view temporary_prefix = ".velkaro-";
constexpr std::string_view temporary_suffix = ".tmp";
constexpr std::size_t random_bytes = 16;

std::array<unsigned char, random_bytes> random_part() {
  std::array<unsigned char, random_bytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    filled += got;
  }
  // Where a sandbox refuses the call, the library finds another source.
  if (filled < bytes.size()) {
    std::random_device device;
    std::ranges::generate(bytes, [&] { return static_cast<unsigned char>(device()); });
  }
  return bytes;
}

std::string temporary_name() {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string name(temporary_prefix);
  for (const unsigned char byte : random_part()) {
    name += digits[byte >> 4];
    name += digits[byte & 0xf];
  }
  return name += temporary_suffix;
}

bool is_temporary_name(std::string_view name) {
  if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) return false;
  name.remove_prefix(temporary_prefix.size());
  name.remove_suffix(temporary_suffix.size());
  return name.size() == 2 * random_bytes && std::ranges::all_of(name, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Locks the whole file, for reading or writing, without waiting. An open-file-description lock
// belongs to the descriptor, not to the process, so that another thread's replacement holds its own
// against this one, and it is one that a network file system passes on to other hosts. It answers
// 0 once locked, or else the reason: EAGAIN while another holds the lock.
int lock_file(int descriptor, short type) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return 0;
  return errno == EACCES ? EAGAIN : errno;
}

// Whether the path still leads to the file that is open. Nothing if that cannot be told, and errno
// then says why.
std::optional<bool> still_named(int descriptor, const fs::path& path) {
  Platform& platform = Platform::current();
  struct stat open{};
  struct stat named{};
  if (platform.fstat(descriptor, open) != 0) return std::nullopt;
  if (platform.lstat(path, named) != 0) {
    return errno == ENOENT ? std::optional(false) : std::nullopt;
  }
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Removes a temporary unless a writer still holds it, or it cannot be told whether one does. The
// name is never given to another file, so what it leads to once checked is the file that was
// locked, or nothing when another sweep has been quicker.
void remove_if_abandoned(const fs::path& path) {
  const int descriptor =
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status{};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      lock_file(descriptor, F_RDLCK) == 0 && still_named(descriptor, path).value_or(false)) {
    ::unlink(path.c_str());
  }
  ::close(descriptor);
}

// Whether the directory has been swept by this process already. Temporaries are only left behind
// by a process that was killed, so once is enough: a folder of a hundred thousand files takes a
// tenth of a second to list. Directories are told apart by their paths, since the system may give
// the number of one that was removed to the next one made.
bool first_sweep_of(const fs::path& directory) {
  static std::mutex guard;
  static std::set<fs::path> swept;
  std::error_code unknown;
  fs::path absolute = fs::absolute(directory, unknown).lexically_normal();
  const std::lock_guard lock(guard);
  return swept.insert(std::move(absolute)).second;
}

// Removes the temporaries that replacements in processes since ended left in the directory.
// Whatever goes wrong here is no reason to refuse the replacement.
void remove_abandoned_temporaries(const fs::path& directory) {
  if (!first_sweep_of(directory)) return;
  std::vector<std::string> names;
  try {
    names = entry_names(directory);
  } catch (const SystemError&) {
    return;
  }
  for (const std::string& name : names) {
    if (is_temporary_name(name)) remove_if_abandoned(directory / name);
  }
}

// Where a chain of symbolic links ends. That file need not exist yet.
fs::path follow_links(const std::string& path) {
  constexpr int max_links = 40;
  fs::path target = path;
  for (int followed = 0; followed < max_links; ++followed) {
    std::error_code not_a_link;
    const fs::path next = fs::read_symlink(target, not_a_link);
    if (not_a_link) return target;
    target = target.parent_path() / next;
  }
  throw SystemError(path, ELOOP);
}

// What a file that is not a regular one is, in a word or two.
std::string kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

}  // namespace

// The next version of a file, written beside it and removed again unless it is committed.
class Replacement {
 public:
  explicit Replacement(std::string path) : path_(std::move(path)), target_(follow_links(path_)) {}
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  ~Replacement() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (descriptor_ >= 0) platform_.close(descriptor_);
  }

  void create() {
    remove_abandoned_temporaries(directory());
    struct stat old{};
    if (::stat(target_.c_str(), &old) != 0) {
      open_temporary(0666);
      return;
    }
    if (!S_ISREG(old.st_mode)) throw SystemError(path_, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // Renaming would get round the protection of a read-only file.
    check(::access(target_.c_str(), W_OK));
    open_temporary(0600);
    check(platform_.chmod(descriptor_, old.st_mode & 07777));
  }

  void write(std::string_view contents) {
    while (!contents.empty()) {
      const ssize_t written = platform_.write(descriptor_, contents);
      if (written < 0 && errno == EINTR) continue;
      check(written);
      contents.remove_prefix(written);
    }
  }

  void rewrite_start(std::string_view bytes) {
    check(::lseek(descriptor_, 0, SEEK_SET));
    write(bytes);
    check(::lseek(descriptor_, 0, SEEK_END));
  }

  // Once the file is renamed, only a failure of the system can stop the commit: what needs memory
  // is made before.
  void commit() {
    // The temporary stays locked until it is renamed: a sweep in another process would take it
    // for one left behind as soon as it is closed.
    const std::string folder = directory();
    check(platform_.sync(descriptor_));
    check(platform_.rename(temporary_, target_));
    temporary_.clear();
    check(platform_.close(std::exchange(descriptor_, -1)));
    sync_directory(folder);
  }

 private:
  void check(ssize_t result) const {
    if (result < 0) throw SystemError(path_, errno);
  }

  fs::path directory() const { return target_.has_parent_path() ? target_.parent_path() : "."; }

  // Creates the temporary and locks it. Until it is locked, a sweep in another process may take it
  // for one left behind, and then it is given up, removed if the sweep has not removed it yet, and
  // another name is tried.
  // The name is kept from the moment the file exists, so that the file is removed again whatever
  // fails after, running out of memory included.
  void open_temporary(mode_t mode) {
    for (;;) {
      temporary_ = directory() / temporary_name();
      descriptor_ = platform_.open(temporary_, O_WRONLY | O_CREAT | O_EXCL, mode);
      if (descriptor_ < 0) {
        const int reason = errno;
        temporary_.clear();
        if (reason == EEXIST) continue;
        throw SystemError(path_, reason);
      }
      const int locked = lock_file(descriptor_, F_WRLCK);
      const std::optional<bool> still = still_named(descriptor_, temporary_);
      // No other file is ever given the name, so whatever it leads to is this one, or nothing: it
      // goes as the failure unwinds.
      if (!still) throw SystemError(path_, errno);
      const bool named = *still;
      // Where the file system has no locks, no sweep can tell that it is abandoned either.
      if ((locked == 0 && named) || (locked != 0 && locked != EAGAIN)) return;
      if (named) ::unlink(temporary_.c_str());
      temporary_.clear();
      platform_.close(std::exchange(descriptor_, -1));
    }
  }

  // Makes the rename itself durable, where the directory and its file system allow that.
  void sync_directory(const std::string& folder) {
    descriptor_ = platform_.open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (descriptor_ < 0 && errno == EACCES) return;
    check(descriptor_);
    if (platform_.sync(descriptor_) < 0 && errno != EINVAL) throw SystemError(path_, errno);
    check(platform_.close(std::exchange(descriptor_, -1)));
  }

  Platform& platform_ = Platform::current();
  std::string path_;
  fs::path target_;
  std::string temporary_;
  int descriptor_ = -1;
};

InputFile::InputFile(std::string path, Kind kind) : path_(std::move(path)) {
  // Not waiting for a writer, a named pipe opens at once, to be refused.
  const int refusing_pipes = kind == Kind::regular ? O_NONBLOCK : 0;
  descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | refusing_pipes);
  if (descriptor_ < 0) {
    const int reason = errno;
    // A socket, or a terminal that the process does not have, cannot be opened at all.
    struct stat status{};
    if (kind == Kind::regular && ::stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      throw NotRegularFile(path_, kind_of_file(status.st_mode));
    }
    throw SystemError(path_, reason);
  }
  if (kind == Kind::any) return;

  struct stat status{};
  const bool known = ::fstat(descriptor_, &status) == 0;
  int reason = errno;
  if (known && S_ISREG(status.st_mode)) {
    // Where a file system has mandatory locks, a read would otherwise fail rather than wait.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags >= 0 && ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) == 0) return;
    reason = errno;
  }
  ::close(descriptor_);
  if (!known || S_ISREG(status.st_mode)) throw SystemError(path_, reason);
  throw NotRegularFile(path_, kind_of_file(status.st_mode));
}

InputFile::~InputFile() { ::close(descriptor_); }

std::size_t InputFile::read(std::span<char> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count = ::read(descriptor_, buffer.data() + filled, buffer.size() - filled);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw SystemError(path_, errno);
    filled += count;
  }
  return filled;
}

std::int64_t InputFile::seek(std::int64_t offset, int origin) {
  const off_t position = ::lseek(descriptor_, offset, origin);
  if (position < 0) throw SystemError(path_, errno);
  return position;
}

std::uint64_t InputFile::size() const {
  struct stat status{};
  if (::fstat(descriptor_, &status) != 0) throw SystemError(path_, errno);
  return status.st_size;
}

std::string read_file(const std::string& path, InputFile::Kind kind) {
  InputFile file(path, kind);
  // A file of /proc, or one that is not regular, says that it is empty.
  const std::uint64_t expected = file.size();

  // One byte more than expected shows, in a single read, that the file ends there.
  std::string contents(expected == 0 ? 4096 : expected + 1, '\0');
  std::size_t filled = file.read(contents);
  while (filled == contents.size()) {
    contents.resize(2 * filled);
    filled += file.read(std::span(contents).subspan(filled));
  }
  contents.resize(filled);
  return contents;
}

void replace_file(const std::string& path, std::string_view contents) {
  FileReplacement replacement(path);
  replacement.write(contents);
  replacement.commit();
}

FileReplacement::FileReplacement(const std::string& path)
    : replacement_(std::make_unique<Replacement>(path)) {
  replacement_->create();
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(std::string_view bytes) { replacement_->write(bytes); }
void FileReplacement::rewrite_start(std::string_view bytes) { replacement_->rewrite_start(bytes); }
void FileReplacement::commit() { replacement_->commit(); }

void rename_file(const std::string& from, const std::string& to) {
  if (Platform::current().rename(from, to) < 0) {
    const int reason = errno;
    throw SystemError(from + " -> " + to, reason);
  }
}

void remove_file(const std::string& path) {
  if (::unlink(path.c_str()) < 0) throw SystemError(path, errno);
}

// The library's directory iterator makes each entry's path in a function that may not throw, so
// that memory running out there ends the process.
std::vector<std::string> entry_names(const std::string& directory) {
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(directory.c_str()), ::closedir);
  if (!stream) throw SystemError(directory, errno);
  std::vector<std::string> names;
  for (errno = 0; const dirent* entry = ::readdir(stream.get()); errno = 0) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) throw SystemError(directory, errno);
  return names;
}

std::time_t modification_time(const std::string& path) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0) throw SystemError(path, errno);
  return status.st_mtime;
}

bool file_exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool is_directory(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  if (file_exists(a) || file_exists(b)) return fs::equivalent(a, b, error);
  const fs::path resolved = fs::weakly_canonical(a, error);
  return a == b || (!error && resolved == fs::weakly_canonical(b, error));
}

bool is_implicit(std::string_view path) {
  return !path.starts_with('/') && !path.starts_with("./") && !path.starts_with("../");
}

std::string join_path(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path += name;
}

}  // namespace velkaro
