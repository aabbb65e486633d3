#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/context/update_queue.h"
#include "common/query/object.h"

namespace velkaro {

// The registered sources, each under its url. Every operation asks a source what follows from it,
// and queues the answer. A name may be relative; an unknown one is a Failure, and nothing changes.
class SourceRegistry {
 public:
  struct Entry {
    std::shared_ptr<Source> source;
    Formula location;                // what its objects get as their extrinsic description
    std::shared_ptr<Source> parent;  // the source that announced it, or null
  };
  using Entries = std::map<std::string, Entry>;

  SourceRegistry(const SourceKind& kind, Object& objects, UpdateQueue& pending, Entries entries)
      : kind_(kind), objects_(objects), pending_(pending), entries_(std::move(entries)) {}

  const Entries& entries() const { return entries_; }
  const Entry& at(const std::string& name) const;

  // Does nothing if the source is registered already.
  void init(std::shared_ptr<Source> parent, const std::string& name, const Prop& location);
  // Reads the source again, and queues the update of each source that it announced, at any depth,
  // that awaits what memory cut short.
  void update(const std::string& name);
  void move(const std::string& name, const Prop& change);
  void final(const std::string& name);
  // A source that is registered under the new name goes first. A new name inside the old one is a
  // Failure.
  void relocate(const std::string& old_name, const std::string& new_name);

  // The entry of the source that announced this one, while it is still registered as that source,
  // or else the end of the entries.
  static Entries::const_iterator announcer(const Entries& entries, Entries::const_iterator entry);

  // Whether registering its parent anew would bring this source back.
  bool is_announced(const Entry& entry) const;
  // The same among this registry's entries.
  Entries::const_iterator announcer(Entries::const_iterator entry) const;
  // Whether the source was announced by that one, or by a source that it announced, and so on.
  bool descends_from(Entries::const_iterator entry, const Source& ancestor) const;
  // Whether a source reads this file, by whatever path.
  bool reads(const std::string& path) const;

  // The sources of these objects, and the sources all of whose objects are among these.
  std::vector<std::string> over(const Ext& objects) const;
  std::vector<std::string> under(const Ext& objects) const;

  void save(Writer& out, SharedInstances<Source>& sources) const;
  // Refuses a source registered under a name other than its own, and entries whose announcers do
  // not form a tree, since a walk up from a source must end.
  static Entries load(const Log& log, Reader& in, SharedInstances<Source>& sources);

 private:
  const SourceKind& kind_;
  Object& objects_;
  UpdateQueue& pending_;
  Entries entries_;
};

}  // namespace velkaro
