#pragma once

#include <cstdint>
#include <unordered_map>

#include "common/context/axiom_list.h"
#include "common/context/source_registry.h"
#include "common/context/update_queue.h"
#include "common/context/user_rules.h"
#include "common/context/well_registry.h"
#include "common/navigation/history.h"

namespace velkaro {

// What an engine is built with. They outlive it.
struct Components {
  const Feat& feat;
  const SourceKind& sources;
  const WellKind& wells;
};

// The one open context, with the operations that span its parts. New and Open replace it as a
// whole.
class Workspace {
 public:
  // A context that is not in force yet, and can be dropped without a trace.
  struct State {
    Object::State objects;
    AxiomList axioms = {};
    SourceRegistry::Entries sources = {};
    WellRegistry::Entries wells = {};
    Updates pending = {};
  };

  // Takes over the objects, axioms, sources and wells of the state. What is not the workspace's
  // own, the allocator and the term table of the objects and the pending updates, is left to the
  // caller, to put in force once nothing else can fail. The queue is the engine's, since its thread
  // waits on it.
  Workspace(const Components& components, UpdateQueue& queue, State state);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Lattice& lattice() { return objects.lattice(); }

  // These change the context at once, and queue what the rules have to say about it.
  void update_obj(ObjectId o, const ChangeKind& change);
  void show(const Feature& f);
  void hide(const Feature& f);

  // Removes any object, even one of a source. Its identifier will be used again, so nothing that
  // was meant for this object may survive it.
  void remove_object(ObjectId o);

  // Memory ran out in this update, which has been undone. Lets go of what it had been given, and of
  // the rest of the import that it belongs to, if any: the objects that the sources of that import
  // have still to make, and the sources that they have still to announce or to read again. Says
  // what was done.
  std::string drop_for_memory(const Update& update);

  // The number of removals so far, and those of the objects that no later one has touched.
  std::uint64_t removals() const { return removals_; }
  Ext not_removed_since(std::uint64_t removals, const Ext& candidates) const;

  UpdateQueue& pending;
  Object objects;
  History history;
  AxiomList axioms;
  SourceRegistry sources;
  WellRegistry wells;

 private:
  void let_go(const update::Make& make);
  void let_go(const update::Init_source& init);
  SourceRegistry::Entries::const_iterator import_of(
      SourceRegistry::Entries::const_iterator entry) const;
  std::string drop_import(const std::string& source, std::size_t failed_records,
                          std::size_t failed_sources);
  bool in_import(const std::string& source, const Source& root) const;

  std::uint64_t removals_ = 0;
  std::unordered_map<ObjectId, std::uint64_t> last_removal_;
};

}  // namespace velkaro
