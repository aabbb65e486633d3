// Views select features. A view is computed once for all nodes, and from then on follows the
// lattice for as long as someone holds it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/lattice/lattice.h"

namespace velkaro::Node {

using View = std::shared_ptr<ComputedView>;
using ViewTest = std::function<ViewState(NodeId)>;

constexpr ViewState view_state_not(ViewState s) {
  return {!s.holds, s.below_may_fail, s.below_may_hold};
}
constexpr ViewState view_state_and(ViewState a, ViewState b) {
  return {a.holds && b.holds, a.below_may_hold && b.below_may_hold,
          a.below_may_fail || b.below_may_fail};
}
constexpr ViewState view_state_or(ViewState a, ViewState b) {
  return {a.holds || b.holds, a.below_may_hold || b.below_may_hold,
          a.below_may_fail && b.below_may_fail};
}

// Whether a view selects a feature, by entailment alone.
bool eval_view(const Lattice& lattice, const Prop& view, const Feature& f);

View get_view(Lattice& lattice, const Prop& view);
View inter_view(Lattice& lattice, const ComputedView& view, const Prop& p);
View union_view(Lattice& lattice, const ComputedView& view, const Prop& p);
// Has a view follow the lattice from now on.
void put_view(Lattice& lattice, const View& view);

inline const Prop& view_prop(const ComputedView& view) { return view.prop; }
inline ViewState pred_of_view(const ComputedView& view, NodeId id) {
  return id < view.states.size() ? view.states[id] : ViewState{};
}

// Selects the nodes at or above at least k of the given nodes, which may be virtual, or above at
// least k of the objects. Both throw InvalidArgument when given none.
ViewTest pred_of_nodes(const Lattice& lattice, const std::vector<LatticeNode>& nodes, int k);
ViewTest pred_of_obj(const Lattice& lattice, const Ext& objects, int k);

// Select or deselect one node by hand.
void view_add(const Lattice& lattice, ComputedView& view, NodeId id);
void view_sub(const Lattice& lattice, ComputedView& view, NodeId id);

// Show or hide a feature.
void add_features(Lattice& lattice, NodeId id);
void del_features(Lattice& lattice, NodeId id);
inline bool is_shown(const Lattice& lattice, NodeId id) {
  return pred_of_view(*lattice.features_view, id).holds;
}

// Bring all views up to date with a new node, or with nodes that an axiom has moved.
void extend_views(Lattice& lattice, NodeId id);
void repair_views(Lattice& lattice, const NodeList& moved);

}  // namespace velkaro::Node
