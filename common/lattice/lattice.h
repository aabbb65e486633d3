// The engine's index of features.
//
// Every feature that the engine meets gets a node. The links are the Hasse diagram of entailment,
// under one top node, and each node knows its objects, so a query is a few set operations. A value
// is the exception: nothing lies below it, and it holds only the objects that carry that very
// value.
//
// This is the state; the operations on it are in namespace Node, one subject to a file:
//   traversals.h  generic walks          placement.h    new and freed nodes
//   bounds.h      common ancestors       objects.h      adding, moving, removing objects
//   prop.h        queries as sets        axioms.h       re-placing nodes after an axiom
//   rules.h       watched queries        persistence.h  saving and loading
//   views.h       selections of features
// All callers hold the lock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/lattice/feature_table.h"
#include "common/lattice/key_index.h"
#include "common/lattice/marks.h"
#include "common/lattice/node.h"
#include "src/support/stable_vector.h"
#include "src/support/weak_registry.h"

namespace velkaro {

struct Lattice {
  // A lattice of the top node alone. The logic outlives it.
  explicit Lattice(const Feat& logic);
  Lattice(const Lattice&) = delete;
  Lattice& operator=(const Lattice&) = delete;

  LatticeNode& operator[](NodeId id) { return nodes[id]; }
  const LatticeNode& operator[](NodeId id) const { return nodes[id]; }
  const LatticeNode& top() const { return nodes[top_node]; }

  // at throws Failure for a node of another lattice.
  NodeRef ref(NodeId id) const { return {serial, id}; }
  const LatticeNode& at(NodeRef ref) const;

  // Fresh marks, one for each node.
  Marks marks() const { return {mark_pool, nodes.size()}; }

  const Feat& feat;
  const Log log;
  const std::uint32_t serial;  // no other lattice of this process has it

  StableVector<LatticeNode> nodes;  // by identifier, freed ones too
  FeatureTable feat_table;
  std::unordered_map<ObjectId, NodeList> obj_nodes;  // in the order of the description

  // After a load the index is empty, and is filled in later: see Node::index_some.
  KeyIndex index;
  NodeId unindexed_below = top_node;

  // The nodes that mention each term. Only axioms ask, so it is filled in when they do.
  std::map<std::string, NodeSet> term_nodes;
  NodeId next_for_term_nodes = top_node;

  std::vector<std::shared_ptr<const Rule>> rules;  // the newest first

  // The computed views that are kept up to date, among them that of the shown features.
  Common::WeakRegistry<ComputedView> view_cache;
  std::shared_ptr<ComputedView> features_view;

  // Goes up whenever an implied feature may have lost its node, or may not have got it yet.
  std::uint32_t epoch = 1;

  std::int64_t entails_count = 0;
  mutable Marks::Pool mark_pool;
};

namespace Node {

// Feat's entails, counted.
inline bool entails(Lattice& lattice, const Feature& a, const Feature& b) {
  ++lattice.entails_count;
  return lattice.feat.entails(a, b);
}

// The identifier that the next node will get.
inline NodeId max_id(const Lattice& lattice) { return static_cast<NodeId>(lattice.nodes.size()); }

// A virtual node is not in the lattice. A walk that starts from it starts from all the given nodes.
LatticeNode from_sub(const Lattice& lattice, NodeList nodes);
LatticeNode from_sup(const Lattice& lattice, NodeList nodes);

inline Ext union_r(const std::vector<Ext>& sets) { return Ext::union_r(sets); }
// Throws InvalidArgument for an empty list.
Ext inter_r(const std::vector<Ext>& sets);

// f of each object, in increasing order.
template <class F>
auto map(F f, const Ext& objects) {
  std::vector<decltype(f(ObjectId{}))> results;
  results.reserve(objects.cardinal());
  for (const ObjectId o : objects.elements()) results.push_back(f(o));
  return results;
}

}  // namespace Node
}  // namespace velkaro
