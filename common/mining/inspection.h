// A look inside the lattice, for whoever studies or debugs it.
#pragma once

#include <cstdint>

#include "common/lattice/lattice.h"

namespace velkaro::Mining {

struct Statistics {
  std::int64_t objects = 0;
  std::int64_t nodes = 0;
  std::int64_t links = 0;
  std::int64_t extent_sizes = 0;  // summed over the nodes
  std::int64_t entailment_tests = 0;
  bool operator==(const Statistics&) const = default;
};

Statistics get_stat(const Lattice& lattice);

// Writes a line for each node on standard output: its number, feature, objects and sub-nodes.
void print_nodes(const Lattice& lattice);

// Writes the number, the objects and the neighbours of a feature's node, which is made if need be.
void print_node(Lattice& lattice, const Feature& f);

}  // namespace velkaro::Mining
