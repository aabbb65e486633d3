#include "src/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

#include "src/platform/error.h"
#include "src/platform/platform.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// A replacement's temporary is named after its process, so that another process can tell when it
// has been left behind.
constexpr std::string_view temporary_prefix = ".velkaro-";
constexpr std::string_view temporary_suffix = ".tmp";

std::string temporary_name(pid_t process, unsigned serial) {
  return std::string(temporary_prefix) + std::to_string(process) + "-" + std::to_string(serial) +
         std::string(temporary_suffix);
}

// The process whose temporary this name would be.
std::optional<pid_t> owner_of_temporary(std::string_view name) {
  if (!name.starts_with(temporary_prefix) || !name.ends_with(temporary_suffix)) return std::nullopt;
  const char* const end = name.data() + name.size() - temporary_suffix.size();
  pid_t process = 0;
  unsigned serial = 0;
  const auto [dash, bad_process] =
      std::from_chars(name.data() + temporary_prefix.size(), end, process);
  if (bad_process != std::errc() || process <= 0 || dash == end || *dash != '-') {
    return std::nullopt;
  }
  const auto [after, bad_serial] = std::from_chars(dash + 1, end, serial);
  if (bad_serial != std::errc() || after != end) return std::nullopt;
  return process;
}

// Removes the temporaries that replacements in processes since ended left in the directory. Those
// of a process that still runs, this one among them, may yet be committed. Whatever goes wrong
// here is no reason to refuse the replacement, and is left for next time.
void remove_stale_temporaries(Platform& platform, const fs::path& directory) {
  std::error_code unreadable;
  for (fs::directory_iterator entry(directory, unreadable);
       !unreadable && entry != fs::directory_iterator(); entry.increment(unreadable)) {
    const std::optional<pid_t> owner = owner_of_temporary(entry->path().filename().native());
    if (!owner || *owner == ::getpid() || platform.is_running(*owner)) continue;
    std::error_code vanished;
    if (entry->symlink_status(vanished).type() == fs::file_type::regular) {
      ::unlink(entry->path().c_str());
    }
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
    if (descriptor_ >= 0) platform_.close(descriptor_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  void create() {
    remove_stale_temporaries(platform_, directory());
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

  void commit() {
    check(platform_.sync(descriptor_));
    check(platform_.close(std::exchange(descriptor_, -1)));
    check(platform_.rename(temporary_, target_));
    temporary_.clear();
    sync_directory();
  }

 private:
  void check(ssize_t result) const {
    if (result < 0) throw SystemError(path_, errno);
  }

  fs::path directory() const { return target_.has_parent_path() ? target_.parent_path() : "."; }

  void open_temporary(mode_t mode) {
    static std::atomic<unsigned> serial = 0;
    std::string name;
    do {
      name = directory() / temporary_name(::getpid(), serial++);
      descriptor_ = platform_.open(name, O_WRONLY | O_CREAT | O_EXCL, mode);
    } while (descriptor_ < 0 && errno == EEXIST);
    check(descriptor_);
    temporary_ = name;
  }

  // Makes the rename itself durable, where the directory and its file system allow that.
  void sync_directory() {
    descriptor_ = platform_.open(directory(), O_RDONLY | O_DIRECTORY, 0);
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
  // Not waiting for a writer, a named pipe opens at once, to be refused. A regular file is read the
  // same either way.
  const int waiting = kind == Kind::regular ? O_NONBLOCK : 0;
  descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | waiting);
  if (descriptor_ < 0) throw SystemError(path_, errno);
  if (kind == Kind::any) return;

  struct stat status{};
  const bool known = ::fstat(descriptor_, &status) == 0;
  const int reason = errno;
  if (known && S_ISREG(status.st_mode)) return;
  ::close(descriptor_);
  if (!known) throw SystemError(path_, reason);
  throw SystemError(path_ + ": Not a regular file but " + kind_of_file(status.st_mode));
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

std::string read_file(const std::string& path) {
  InputFile file(path);
  std::error_code size_unknown;
  const std::uintmax_t expected = fs::file_size(path, size_unknown);

  // One byte more than expected shows, in a single read, that the file ends there.
  std::string contents(size_unknown ? 4096 : expected + 1, '\0');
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
