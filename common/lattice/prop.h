// Propositions as sets of objects.
#pragma once

#include "common/lattice/lattice.h"

namespace velkaro::Node {

// The right operand of a connective is folded before the left one.
template <class T, class... Cases>
T prop_fold(const Prop& p, const T& all, const T& none, Cases... not_and_or_leaf) {
  return p.fold(all, none, not_and_or_leaf...);
}

// The same shape over the same nodes, whatever the kinds of the leaves.
bool prop_equal(Prop::Part p, Prop::Part q);
inline bool prop_equal(const Prop& p, const Prop& q) { return prop_equal(p.root(), q.root()); }

// The objects that satisfy p. A freed node has those of its last objects that still exist.
Ext prop_extent(const Lattice& lattice, const Prop& p);

// Whether one object of the lattice does.
bool satisfies(const Lattice& lattice, ObjectId o, const Prop& p);

// Throws Failure if p comes from another lattice. For a proposition that is to be kept, and would
// otherwise fail at every later use.
void check_belongs(const Lattice& lattice, const Prop& p);

// Whether one of the leaves is on this node.
bool mentions(const Prop& p, NodeRef node);

}  // namespace velkaro::Node
