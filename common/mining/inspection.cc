/*
 * Reads the lattice from the top node down to count or print its nodes, and prints a single node
 * with its neighbours on both sides.
 */
#include "common/mining/inspection.h"

#include <iostream>

#include "common/lattice/placement.h"
#include "common/lattice/traversals.h"

namespace velkaro::Mining {

Statistics get_stat(const Lattice& lattice) {
  Statistics stat = {.objects = lattice.top().ext.cardinal(),
                     .entailment_tests = lattice.entails_count};
  // The written return type matters: without it the lambda would return a copy of each set of
  // sub-nodes.
  Node::fold(lattice, lattice.top(), [&](const LatticeNode& n) -> const NodeSet& {
    ++stat.nodes;
    // Links are counted from their upper end only, so none counts twice.
    stat.links += static_cast<std::int64_t>(n.sub.cardinal());
    stat.extent_sizes += n.ext.cardinal();
    return n.sub;
  });
  return stat;
}

void print_nodes(const Lattice& lattice) {
  Node::fold(lattice, lattice.top(), [&](const LatticeNode& n) -> const NodeSet& {
    std::cout << n.id << ' ' << lattice.feat.text(n.f) << ' ';
    n.ext.iter([](ObjectId o) { std::cout << o << ','; });
    std::cout << ' ';
    for (const NodeId id : n.sub) std::cout << id << ' ';
    std::cout << '\n' << std::flush;
    return n.sub;
  });
}

void print_node(Lattice& lattice, const Feature& f) {
  // The node may be made by this call, so the reference is taken from the lattice only afterwards.
  const LatticeNode& n = lattice[Node::of_formula(lattice, f)];
  std::cout << "id = " << n.id << "\next = ";
  n.ext.iter([](ObjectId o) { std::cout << o << ", "; });
  std::cout << '\n';
  for (const NodeId id : n.sup) std::cout << "-> " << lattice.feat.text(lattice[id].f) << '\n';
  for (const NodeId id : n.sub) std::cout << "<- " << lattice.feat.text(lattice[id].f) << '\n';
  std::cout << std::flush;
}

}  // namespace velkaro::Mining
