#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/context/source_registry.h"
#include "common/contract/well.h"

namespace velkaro {

// The registered wells, each under its url, and each with a rule that queues its rewriting whenever
// an object enters or leaves its query. A name may be relative; an unknown one is a Failure.
//
// A well overwrites its file and in the end deletes it, so it is refused the file of another well
// or of a source.
//
// Writing, renaming or deleting a file is the one step of an operation that cannot be undone, so it
// comes last: when it fails, or memory runs out before it, the registry is as it was.
//
// A well whose rewriting was given up because memory ran out, or whose file could not be written,
// is due: its file is behind its query until it is written again.
class WellRegistry {
 public:
  struct Entry {
    std::shared_ptr<Well> well;
    std::shared_ptr<const Rule> rule;
    bool due = false;
  };
  using Entries = std::map<std::string, Entry>;

  WellRegistry(const WellKind& kind, Object& objects, const SourceRegistry& sources,
               UpdateQueue& pending, Entries entries)
      : kind_(kind),
        objects_(objects),
        sources_(sources),
        pending_(pending),
        entries_(std::move(entries)) {}

  const Entries& entries() const { return entries_; }

  // Whether a well has this url, or is waiting in the queue to get it.
  bool claims(const std::string& url) const {
    return entries_.contains(url) || pending_.holds_init_well(url);
  }

  // If the file cannot be written, nothing is registered.
  void init(const std::string& name, const Prop& query);
  // The well is no longer due once its file is written. One that the system refuses to write, as
  // for a full disk, is due, and the SystemError goes on to the caller.
  void update(const std::string& name);
  void move(const std::string& name, const Prop& query);
  void final(const std::string& name);
  void relocate(const std::string& old_name, const std::string& new_name);
  void cmd(const std::string& name, TokenStream& command);

  // Marks a registered well as due. It allocates nothing, for it is called when memory has just
  // run out; an unknown url is passed over.
  void mark_due(const std::string& url) noexcept;
  bool any_due() const;

  void save(Writer& out) const;
  static Entries load(const WellKind& kind, const Lattice& lattice, Reader& in);

 private:
  const Entry& at(const std::string& name) const;
  Entry& at(const std::string& name);
  void check_is_free(const std::string& name) const;
  Well::Contents contents_of_rule(const Prop& query) const;

  void enter(const std::string& url, std::shared_ptr<Well> well, const Prop& query,
             bool due = false);
  Entry withdraw(const std::string& name);

  const WellKind& kind_;
  Object& objects_;
  const SourceRegistry& sources_;
  UpdateQueue& pending_;
  Entries entries_;
};

}  // namespace velkaro
