/*
 * Computes and maintains arrays, indexed by node id, that say whether a view selects a node and
 * what may be found below it. A new view is folded from its proposition and put in the cache,
 * through which extend_views and repair_views later reach it. The two hints spread upwards along
 * the links, so a node must be linked before its state is set. The features view is also changed
 * by hand, so its states can differ from what its proposition gives. Changes to the states of an
 * existing view register undo steps.
 */
#include "common/lattice/views.h"

#include "common/lattice/bounds.h"
#include "common/lattice/changes.h"
#include "common/lattice/prop.h"

namespace velkaro::Node {
namespace {

using States = std::vector<ViewState>;

// The states of a view that follows the lattice, changed so that a failed change can undo it.
void set_state(States& states, NodeId id, ViewState state) {
  // Indexes the vector anew when undone, since growth may have moved its elements. The vector
  // itself must still exist by then.
  Undo::on_undo([&states, id, old = states[id]] { states[id] = old; });
  states[id] = state;
}

// The added states equal what pred_of_view answers for an id past the end, so growing alone
// changes no answer.
void grow(States& states, std::size_t size) {
  if (states.size() >= size) return;
  Undo::on_undo([&states, old = states.size()] { states.resize(old); });
  states.resize(size);
}

constexpr ViewState all_of_it = {.holds = true, .below_may_hold = true, .below_may_fail = false};
constexpr ViewState none_of_it = {.holds = false, .below_may_hold = false, .below_may_fail = true};

// Gives a state to the nodes and all that lie beyond them in one direction. None of them may have
// it before, since a node that has it is taken for one that has been visited.
void spread(const Lattice& lattice, const NodeSet& from,
            const NodeSet& (*direction)(const LatticeNode&), ViewState state, States& states) {
  const auto admit = [&](NodeId id) {
    if (states[id] == state) return false;
    states[id] = state;
    return true;
  };
  // walk enters its start without asking admit, so the start is tested here. This also skips a
  // node that an earlier walk has reached.
  for (const NodeId id : from) {
    if (admit(id)) detail::walk(lattice, lattice[id], admit, direction, do_nothing);
  }
}

// No node is both above and below n, so each walk finds only nodes in their first state.
States leaf_states(const Lattice& lattice, const Leaf& leaf) {
  const LatticeNode& n = lattice.at(leaf.node);
  States states(max_id(lattice), none_of_it);
  if (leaf.kind == Leaf::below) {
    // Below is strict: n itself is not selected, but all nodes under it are.
    states[n.id] = {.holds = false, .below_may_hold = true, .below_may_fail = false};
    spread(lattice, n.sub, sub, all_of_it, states);
  }
  if (leaf.kind == Leaf::equivalent) states[n.id].holds = true;
  spread(lattice, n.sup, sup, {.holds = leaf.kind == Leaf::above, .below_may_hold = true}, states);
  return states;
}

// Reuses a for the result. transform stops at the shorter array, so any part of a beyond the end
// of b would stay uncombined.
template <auto combine>
States pointwise(States a, const States& b) {
  std::ranges::transform(a, b, a.begin(), combine);
  return a;
}

// The hints are upper bounds, not facts. If c and d are children of n, "equivalent to c and
// equivalent to d" selects nothing, yet below_may_hold is true for n in both operands and so in
// the result.
States get_view_array(const Lattice& lattice, const Prop& view) {
  const auto not_ = [](States states) {
    std::ranges::transform(states, states.begin(), view_state_not);
    return states;
  };
  return prop_fold(view, States(max_id(lattice), all_of_it), States(max_id(lattice), none_of_it),
                   not_, pointwise<view_state_and>, pointwise<view_state_or>,
                   [&](const Leaf& leaf) { return leaf_states(lattice, leaf); });
}

// The cache does not keep the view alive; the returned pointer does.
View add_view(Lattice& lattice, Prop prop, States states) {
  View view = std::make_shared<ComputedView>(ComputedView{std::move(prop), std::move(states)});
  put_view(lattice, view);
  return view;
}

// Tells the nodes above n what may now be found below them. One that knows already has told those
// above itself.
void announce(const Lattice& lattice, States& states, const LatticeNode& n, bool hold, bool fail) {
  // Flags are only ever switched on, so a second arrival at a node finds no news and the walk
  // needs no marks. Stopping early relies on a rule: a hint set on a node is also set on those
  // above it. The state of n itself is left alone.
  const auto is_news = [&](NodeId id) {
    ViewState state = states[id];
    state.below_may_hold = state.below_may_hold || hold;
    state.below_may_fail = state.below_may_fail || fail;
    if (state == states[id]) return false;
    set_state(states, id, state);
    return true;
  };
  detail::walk(lattice, n, is_news, sup, do_nothing);
}

// The states of the nodes directly below must be current, as they stand for all that lies deeper.
// A child with {false, true, false} sets both hints: something under it may hold, and it fails
// itself. Without children both stay false.
ViewState state_from_below(const States& states, const LatticeNode& n, bool holds) {
  ViewState result = {.holds = holds, .below_may_hold = false, .below_may_fail = false};
  for (const NodeId id : n.sub) {
    const ViewState below = states[id];
    result.below_may_hold = result.below_may_hold || below.holds || below.below_may_hold;
    result.below_may_fail = result.below_may_fail || !below.holds || below.below_may_fail;
  }
  return result;
}

void select(const Lattice& lattice, ComputedView& view, NodeId id, bool holds) {
  grow(view.states, max_id(lattice));
  set_state(view.states, id, state_from_below(view.states, lattice[id], holds));
  // Only the node's own answer is passed up. repair_views, which deals with nodes that have moved,
  // passes up their hints too.
  announce(lattice, view.states, lattice[id], holds, !holds);
}

States get_view_array_nodes(const Lattice& lattice, const std::vector<LatticeNode>& nodes, int k) {
  CommonAncestors common(lattice, nodes, k, "Node.get_view_array_nodes");
  States states(max_id(lattice), none_of_it);
  fold(lattice, common.start(), [&](const LatticeNode& n) -> const NodeSet& {
    // Assigns holds alone, because the node that led here has already written this node's hints.
    states[n.id].holds = common.includes(n);
    for (const NodeId id : n.sup) {
      states[id].below_may_hold = true;
      states[id].below_may_fail = false;
    }
    return n.sup;
  });
  return states;
}

}  // namespace

bool eval_view(const Lattice& lattice, const Prop& view, const Feature& f) {
  const auto selects = [&](const Leaf& leaf) {
    const Feat& feat = lattice.feat;
    const Feature& g = lattice.at(leaf.node).f;
    if (leaf.kind == Leaf::above) return feat.entails(g, f) && !feat.entails(f, g);
    // For a leaf of kind below, f must entail g but not the reverse. If the two are equivalent,
    // the second test compares true with false and rejects f.
    return feat.entails(f, g) && feat.entails(g, f) == (leaf.kind == Leaf::equivalent);
  };
  return prop_fold(view, true, false, std::logical_not(), std::logical_and(), std::logical_or(),
                   selects);
}

View get_view(Lattice& lattice, const Prop& view) {
  return add_view(lattice, view, get_view_array(lattice, view));
}

View inter_view(Lattice& lattice, const ComputedView& view, const Prop& p) {
  // Uses the states that the view has now, so only p is computed, and choices made by view_add or
  // view_sub carry over.
  return add_view(lattice, Prop::And(view.prop, p),
                  pointwise<view_state_and>(get_view_array(lattice, p), view.states));
}

View union_view(Lattice& lattice, const ComputedView& view, const Prop& p) {
  return add_view(lattice, Prop::Or(view.prop, p),
                  pointwise<view_state_or>(get_view_array(lattice, p), view.states));
}

void put_view(Lattice& lattice, const View& view) { Common::weak_add(lattice.view_cache, view); }

ViewTest pred_of_nodes(const Lattice& lattice, const std::vector<LatticeNode>& nodes, int k) {
  States states = get_view_array_nodes(lattice, nodes, k);
  // The test owns its states and is not in the cache, so it is a snapshot: an id past its end gets
  // the default state.
  return [view = ComputedView{Prop(), std::move(states)}](NodeId id) {
    return pred_of_view(view, id);
  };
}

ViewTest pred_of_obj(const Lattice& lattice, const Ext& objects, int k) {
  const auto above_object = [&](ObjectId o) {
    const auto entry = lattice.obj_nodes.find(o);
    if (entry == lattice.obj_nodes.end()) throw Failure("Node.pred_of_obj: invalid oid.");
    // Each object becomes a virtual node under its own nodes, so that objects are counted in the
    // same way as nodes.
    return from_sup(lattice, entry->second);
  };
  return pred_of_nodes(lattice, map(above_object, objects), k);
}

void view_add(const Lattice& lattice, ComputedView& view, NodeId id) {
  select(lattice, view, id, true);
}

void view_sub(const Lattice& lattice, ComputedView& view, NodeId id) {
  select(lattice, view, id, false);
}

void add_features(Lattice& lattice, NodeId id) {
  // A feature that is already shown needs no undo steps and no walk.
  if (!is_shown(lattice, id)) view_add(lattice, *lattice.features_view, id);
}

void del_features(Lattice& lattice, NodeId id) { view_sub(lattice, *lattice.features_view, id); }

void extend_views(Lattice& lattice, NodeId id) {
  Common::weak_iter(lattice.view_cache, [&](const View& view) {
    // Entailment decides for this one node, which spares computing the whole array again.
    const bool holds = eval_view(lattice, view->prop, lattice[id].f);
    select(lattice, *view, id, holds);
    if (!holds) {
      ViewState state = view->states[id];
      state.below_may_fail = true;
      set_state(view->states, id, state);
    }
  });
}

void repair_views(Lattice& lattice, const NodeList& moved) {
  Common::weak_iter(lattice.view_cache, [&](const View& view) {
    // The features view is left out because recomputing it from its proposition would discard what
    // was shown or hidden by hand.
    if (view != lattice.features_view)
      Undo::replace(view->states, get_view_array(lattice, view->prop));
  });
  // What is shown is the user's choice, and stays. Only the hints about it have to follow.
  States& states = lattice.features_view->states;
  // A moved node may have new nodes above it, which must learn of the node and of all below it.
  // With {false, true, false} it announces both hold and fail. Nodes that are no longer above it
  // keep their hints, which only say what may be.
  for (const NodeId id : moved) {
    const ViewState s = states[id];
    announce(lattice, states, lattice[id], s.holds || s.below_may_hold,
             !s.holds || s.below_may_fail);
  }
}

}  // namespace velkaro::Node
