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

  // Puts the state in force. The queue is the engine's, since its thread waits on it.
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
  std::uint64_t removals_ = 0;
  std::unordered_map<ObjectId, std::uint64_t> last_removal_;
};

}  // namespace velkaro
