#include "common/context/workspace.h"

#include "common/lattice/placement.h"

namespace velkaro {

Workspace::Workspace(const Components& components, UpdateQueue& queue, State state)
    : pending(queue),
      objects(std::move(state.objects)),
      history(objects.lattice()),
      axioms(std::move(state.axioms)),
      sources(components.sources, objects, pending, std::move(state.sources)),
      wells(components.wells, objects, sources, pending, std::move(state.wells)) {
  pending.replace_contents(std::move(state.pending));
}

void Workspace::update_obj(ObjectId o, const ChangeKind& change) {
  if (change.what == ChangeKind::Rem) {
    if (objects.get_source_ref(o)) throw Failure("This object must be remove through its source.");
    return remove_object(o);
  }
  const Formula formula = Query::to_formula(lattice(), change.query);
  pending.push(change.what == ChangeKind::Intr ? objects.move_intr(o, formula)
                                               : objects.move(o, formula));
}

void Workspace::show(const Feature& f) {
  Node::add_features(lattice(), Node::of_formula(lattice(), f));
}

void Workspace::hide(const Feature& f) {
  Node::del_features(lattice(), Node::of_formula(lattice(), f));
}

void Workspace::remove_object(ObjectId o) {
  const std::optional<SourceRef> part = objects.get_source_ref(o);
  pending.push(objects.remove(o));
  pending.discard_object(o);
  if (part) part->source->forget(part->ref, o);
  last_removal_[o] = ++removals_;
}

Ext Workspace::not_removed_since(std::uint64_t removals, const Ext& candidates) const {
  std::vector<ObjectId> survivors = candidates.elements();
  std::erase_if(survivors, [&](ObjectId o) {
    const auto removal = last_removal_.find(o);
    return removal != last_removal_.end() && removal->second > removals;
  });
  return Ext::of_list(std::move(survivors));
}

}  // namespace velkaro
