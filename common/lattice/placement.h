// How the lattice grows and shrinks.
//
// The links are determined by the set of nodes, so it does not matter how a node's neighbours are
// found. Testing every child on the way down would be quadratic; the key index names the few nodes
// that can be above or below a feature, and only those are tested.
#pragma once

#include "common/lattice/lattice.h"

namespace velkaro::Node {

struct Placed {
  NodeId id;
  bool is_new;
};

// The node of a feature, which is created if there is none. A node whose feature is equivalent but
// written differently is taken over, and is written as f from then on.
Placed alloc(Lattice& lattice, const Feature& f);
inline NodeId of_formula(Lattice& lattice, const Feature& f) { return alloc(lattice, f).id; }

// Takes a node out, and links its neighbours where no other path joins them. Does nothing to the
// top node, or to one that an object or a rule depends on.
void free(Lattice& lattice, NodeId id);

// Indexing a loaded lattice takes as long as loading it, and browsing does not need the index. So
// it is done in idle moments, a few milliseconds at a time; the first placement does whatever is
// left. If memory runs out, the node being filed is left to be filed again, and so is the rest.
inline bool is_indexed(const Lattice& lattice) { return lattice.unindexed_below == top_node; }
void index_some(Lattice& lattice);

// For the other operations of the lattice.

// Cuts the links of a node, and makes those that entailment calls for. Extents are left as they
// are.
void unlink(Lattice& lattice, NodeId id);
void relink(Lattice& lattice, NodeId id);

Ext union_of_extents(const Lattice& lattice, const NodeSet& nodes);

}  // namespace velkaro::Node
