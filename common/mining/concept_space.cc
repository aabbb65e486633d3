/*
 * Narrows a set of objects by one step and describes the result. A refinement lays the extent out
 * as an array, searches it for increments, sorts them into children and takes the locals from what
 * the search covered. The view test decides which features may name a step, and tests can be
 * joined so that a search sees the features that pass both.
 */
#include "common/mining/concept_space.h"

#include "common/lattice/traversals.h"

namespace velkaro::Mining {
namespace {

struct Incrs {
  std::vector<Found> found;
  Ext covered;  // by these, or by a lone increment above them
};

Incrs incrs(const ConceptSpace& space, const ExtentArray& objects) {
  Lattice& lattice = space.lattice;
  const IncrementSearch search = {.lattice = lattice,
                                  .objects = objects,
                                  .view = space.view,
                                  .supp_min = space.supp_min,
                                  .strict = false};
  std::vector<Found> found = search.below(top_node);
  // Taken before the loop replaces `found`. If a lone increment keeps 6 of 10 objects and gives
  // way to two that keep 4 and 3, the locals are still the 4 objects outside the 6.
  Ext covered = Ext::union_r(found, &Found::ext);

  while (found.size() == 1) {
    const Leaf lone{Leaf::below, lattice.ref(found.front().node)};
    const Node::View below_it = Node::get_view(lattice, Prop(lone));
    IncrementSearch narrowed = search;
    // Only features below the lone increment may now name a step, or the search would find the
    // same increment again.
    narrowed.view = both(space.view, [&](NodeId id) { return Node::pred_of_view(*below_it, id); });
    std::vector<Found> deeper = narrowed.below(top_node);
    // With nothing below it, the lone increment stays as the only child.
    if (deeper.empty()) break;
    found = std::move(deeper);
  }
  if (space.most_spec) found = search.most_specific(found);
  return {std::move(found), std::move(covered)};
}

Ext get_locals(const ExtentArray& objects, const Ext& covered) {
  return objects.objects().diff(covered);
}

}  // namespace

ConceptSpace::Refinement ConceptSpace::refine(const Ext& extent) const {
  const auto objects = ExtentArray::ar_ext_l_from_ext(lattice, extent);
  auto [found, covered] = incrs(*this, objects);
  std::vector<Increment> children = sort_max(lattice, objects.count(), std::move(found));
  Ext locals = get_locals(objects, covered);
  return {std::move(children), std::move(locals)};
}

Nss ConceptSpace::initial_path(const Ext& extent) const {
  if (!most_spec) return {};
  const auto test = [&](const LatticeNode& n) -> Node::Visit<NodeId> {
    // The sub-nodes hold no object that this node lacks, so none of them can have the whole extent
    // either.
    if (!extent.subset(n.ext)) return {std::nullopt, Node::nowhere};
    const ViewState state = view(n.id);
    return {state.holds ? std::optional(n.id) : std::nullopt,
            state.below_may_hold ? n.sub : Node::nowhere};
  };
  // The path has one step, which lists the selected nodes together.
  return Nss(1, Node::last(lattice, test, lattice.top()));
}

// The tests are shared, because one may hold a state for every node, and each search takes a copy.
Node::ViewTest both(Node::ViewTest a, Node::ViewTest b) {
  using Tests = std::pair<Node::ViewTest, Node::ViewTest>;
  return [tests = std::make_shared<const Tests>(std::move(a), std::move(b))](NodeId id) {
    return Node::view_state_and(tests->first(id), tests->second(id));
  };
}

Node::ViewTest features_of_object(const Lattice& lattice, ObjectId o) {
  return Node::pred_of_obj(lattice, Ext::singleton(o), 1);
}

}  // namespace velkaro::Mining
