/*
 * Turns a directory into a source that announces what it holds as further sources. Listing the
 * directory, dropping what the filter refuses and links that lead back, and comparing the rest
 * with the paths already announced gives the updates that init and update return. Those paths are
 * kept in the saved state, so a loaded directory announces only what is new to it. It has no parts
 * of its own, and asking it for an object's identity throws.
 */
#include "source/dir.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "src/platform/files.h"
#include "src/support/undo.h"

namespace velkaro::Dir {
namespace {

namespace fs = std::filesystem;

bool is_within(const fs::path& path, const fs::path& directory) {
  // Compares whole path components, so /a/bc is not within /a/b, while a directory counts as
  // within itself.
  return std::ranges::mismatch(directory, path).in1 == directory.end();
}

// Whether following a link would bring the walk to its own directory again. That directory may
// itself have been reached through links, so every step of the way to it counts.
bool leads_back(const fs::path& entry) {
  std::error_code error;
  // symlink_status looks at the link itself and status at what it points to, so plain directories,
  // links to files and broken links all end here.
  if (!fs::is_symlink(fs::symlink_status(entry, error)) ||
      !fs::is_directory(fs::status(entry, error))) {
    return false;
  }
  const fs::path target = fs::canonical(entry, error);
  fs::path step;
  // For /m/a/up linking to /m, the steps are /, /m and /m/a; the second already lies within the
  // target, so the link leads back. A link to /m/b matches no step and is followed.
  for (const fs::path& name : fs::absolute(entry).lexically_normal().parent_path()) {
    step /= name;
    if (is_within(fs::canonical(step, error), target)) return true;
  }
  return false;
}

class Directory final : public Source::Default {
 public:
  struct State {
    std::string path;
    LSet<std::string> entries;  // the full paths announced so far
  };

  Directory(const SourceKind& kind, const Param& param, State state)
      : Default(kind), param_(param), state_(std::move(state)) {}

  LSet<std::string> parts() const override { return {}; }

  ObjectId oid(const std::string& /*ref*/) const override {
    throw ContractFailure("source/dir", 48);
  }

  Updates init() override { return announce_all_but({}); }
  Updates update() override { return announce_all_but(state_.entries); }
  Updates final() override { return {}; }

  Updates move(const std::string& location) override {
    // The new path must be in place before the loop, which joins each entry's file name to it:
    // moving /a to /b turns /a/x into /b/x.
    Undo::replace(state_.path, path_of_string(location));
    Updates updates;
    std::vector<std::string> moved;
    for (const std::string& entry : state_.entries) {
      moved.push_back(join_path(state_.path, fs::path(entry).filename().native()));
      updates.emplace_back(update::Relocate_source{entry, moved.back()});
    }
    Undo::replace(state_.entries, LSet<std::string>::of_list(std::move(moved)));
    return updates;
  }

  std::string url() const override { return state_.path; }

  bool cmd(const std::string& /*ref*/, TokenStream& command) override {
    if (!command.accept("open")) return false;
    param_.cmd_open(state_.path);
    return true;
  }

  // Taken out of the entries, it is announced again by the next update. A saved directory keeps no
  // other mark of it.
  void unannounced(const std::string& location) override {
    state_.entries.remove(location);
    cut_short_ = true;
  }

  bool awaits() const override { return cut_short_; }

  void save(Writer& out) const override { out.put(state_); }

 private:
  // Nothing if the directory cannot be read.
  std::optional<std::vector<std::string>> listing() const {
    std::vector<std::string> names;
    try {
      names = entry_names(state_.path);
    } catch (const SystemError&) {
      return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      std::string path = join_path(state_.path, name);
      if (param_.filter(path) && !leads_back(path)) paths.push_back(std::move(path));
    }
    return paths;
  }

  Updates announce_all_but(const LSet<std::string>& known) {
    std::optional<std::vector<std::string>> paths = listing();
    // An unreadable directory leaves the entries and cut_short_ as they were, so a later update
    // can still announce what is missing.
    if (!paths) return {};
    Updates updates;
    for (const std::string& path : *paths) {
      if (!known.mem(path)) updates.emplace_back(update::Init_source{state_.path, path});
    }
    // The union keeps known paths that the listing no longer has, so an entry that vanishes and
    // returns is not announced twice.
    Undo::replace(state_.entries, known.union_(LSet<std::string>::of_list(std::move(*paths))));
    Undo::replace(cut_short_, false);
    return updates;
  }

  // Refers to the Param inside the DirectoryKind that made this source, so that kind must outlive
  // it.
  const Param& param_;
  State state_;
  bool cut_short_ = false;
};

class DirectoryKind final : public SourceKind {
 public:
  explicit DirectoryKind(Param param) : param_(std::move(param)) {}

  std::shared_ptr<Source> make(const std::string& location) const override {
    std::string path = path_of_string(location);
    if (!is_directory(path)) throw InvalidArgument("Dir.make: invalid path");
    return std::make_shared<Directory>(*this, param_, Directory::State{std::move(path), {}});
  }

  std::shared_ptr<Source> load(Reader& in) const override {
    return std::make_shared<Directory>(*this, param_, in.get<Directory::State>());
  }

 private:
  Param param_;
};

}  // namespace

KindPtr<Source> Make(Param param) { return std::make_shared<DirectoryKind>(std::move(param)); }

}  // namespace velkaro::Dir
