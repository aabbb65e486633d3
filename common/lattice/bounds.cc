/*
 * Finds common nodes by counting: walks from the given nodes add one to the mark of whatever they
 * reach, and a node is common once its mark is high enough. glbs counts downwards and then
 * searches in topological order; CommonAncestors counts upwards, for walks that begin at its
 * start.
 */
#include "common/lattice/bounds.h"

#include <string>

namespace velkaro::Node {

NodeList glbs(const Lattice& lattice, const std::function<bool(const LatticeNode&)>& test,
              const NodeList& nodes) {
  if (nodes.empty()) return {top_node};
  if (nodes.size() == 1 && test(lattice[nodes.front()])) return nodes;

  Marks given_above = lattice.marks();
  for (const NodeId id : nodes) {
    for (const NodeId below : reachable(lattice, NodeList{id}, sub)) ++given_above[below];
  }
  // Counts only the parents at or below a given node. The given nodes have none, being
  // incomparable.
  const auto ways_in = [&](NodeId id) {
    return static_cast<int>(
        std::ranges::count_if(lattice[id].sup, [&](NodeId s) { return given_above[s] > 0; }));
  };
  const auto visit = [&](const LatticeNode& n) {
    const bool passes = std::cmp_greater_equal(given_above[n.id], nodes.size()) && test(n);
    return Visit<NodeId>{passes ? std::optional(n.id) : std::nullopt, n.sub};
  };
  return first_topo(lattice, ways_in, visit, sub, from_sub(lattice, nodes));
}

CommonAncestors::CommonAncestors(const Lattice& lattice, const std::vector<LatticeNode>& nodes,
                                 int k, std::string_view caller)
    : counts_(lattice.mark_pool, max_id(lattice)), start_(lattice[virtual_node]), threshold_(k) {
  if (nodes.empty()) throw InvalidArgument(std::string(caller) + " : the list is empty");

  auto counted = nodes.begin();
  if (std::cmp_greater_equal(k, nodes.size())) {
    // A walk up from the first node meets only its own ancestors, so just the others are counted:
    // of three nodes with k = 5, two are counted and the threshold is 2.
    start_ = *counted++;
    threshold_ = static_cast<int>(nodes.size()) - 1;
  } else {
    // Virtual nodes cannot be told apart by identifier, so the walk starts at what they stand for.
    NodeList lowest;
    for (const LatticeNode& n : nodes) {
      if (n.id != virtual_node) lowest.push_back(n.id);
      if (n.id == virtual_node) lowest.insert(lowest.end(), n.sup.begin(), n.sup.end());
    }
    start_ = from_sup(lattice, std::move(lowest));
  }
  for (; counted != nodes.end(); ++counted) {
    fold(lattice, *counted, [&](const LatticeNode& n) -> const NodeSet& {
      ++counts_[n.id];
      return n.sup;
    });
  }
}

}  // namespace velkaro::Node
