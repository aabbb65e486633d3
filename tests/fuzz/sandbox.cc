/*
 * Confines the engine to a scratch directory on two levels. Confined wraps the kinds of sources
 * and wells and turns away an instance whose url lies outside, while open and rename refuse such
 * paths with EACCES. Both levels rely on is_inside.
 */
#include "tests/fuzz/sandbox.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "interface/chains.h"
#include "interface/description_logic.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Nothing can make a link in the directory, so the text of a path decides.
bool is_inside(const ScratchDirectory& directory, const std::string& location) {
  const std::string path = location.starts_with('/') ? location : directory / location;
  // The added slashes let the directory itself pass, but not a sibling with the same prefix, as
  // /t/ab has with /t/a. A ".." is refused anywhere, even in a name like "a..b".
  return (path + '/').starts_with(directory.path() + '/') && path.find("..") == std::string::npos;
}

template <class Instance>
class Confined final : public Kind<Instance> {
 public:
  Confined(KindPtr<Instance> kind, const ScratchDirectory& directory)
      : kind_(std::move(kind)), directory_(directory) {}

  std::shared_ptr<Instance> make(const std::string& location) const override {
    return checked(kind_->make(location));
  }
  std::shared_ptr<Instance> load(Reader& in) const override { return checked(kind_->load(in)); }
  void save(Writer& out, const Instance& instance) const override { kind_->save(out, instance); }
  bool made(const Instance& instance) const override { return kind_->made(instance); }

 private:
  std::shared_ptr<Instance> checked(std::shared_ptr<Instance> instance) const {
    // The url is asked of the finished instance, so this check comes after make or load has run.
    if (!is_inside(directory_, instance->url())) throw SystemError(instance->url(), EACCES);
    return instance;
  }

  KindPtr<Instance> kind_;
  // Sandbox declares its directory before its context, so the directory is built first and
  // destroyed last.
  const ScratchDirectory& directory_;
};

int refuse() {
  errno = EACCES;
  return -1;
}

}  // namespace

Sandbox::Sandbox()
    : context(Gneb::feat(), std::make_shared<Confined<Source>>(Gneb::sources(), directory),
              std::make_shared<Confined<Well>>(Gneb::wells(), directory)) {
  time = 1'000'000'000;
  // The initialiser of previous_directory_ has run before this body, so it holds the directory to
  // return to.
  fs::current_path(directory.path());
}

// A pending update must not find itself in another directory.
Sandbox::~Sandbox() {
  context.init();
  fs::current_path(previous_directory_);
}

void Sandbox::reset() {
  // This comes first, so that no pending update works on files that are being deleted.
  context.init();
  launched.clear();
  for (const std::string& name : directory.names()) fs::remove_all(directory / name);
}

void Sandbox::settle() {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + 200ms;
  while (context.nb_updates() > 0) {
    // Without rules the wait has no limit; with them it ends after about 200 ms, even if updates
    // remain.
    if (steady_clock::now() > deadline && !context.get_rules().empty()) return;
    std::this_thread::sleep_for(20us);
  }
}

int Sandbox::open(const std::string& path, int flags, mode_t mode) {
  return is_inside(directory, path) ? FakePlatform::open(path, flags, mode) : refuse();
}

int Sandbox::rename(const std::string& from, const std::string& to) {
  // Both ends count, since a rename creates a file at one and removes it from the other.
  const bool stays_inside = is_inside(directory, from) && is_inside(directory, to);
  return stays_inside ? FakePlatform::rename(from, to) : refuse();
}

}  // namespace velkaro
