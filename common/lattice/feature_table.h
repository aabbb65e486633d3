#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/lattice/node.h"

namespace velkaro {

// From a feature to its node. An import asks dozens of times for each object, and a chained hash
// table spent most of that time waiting for memory; this one is a single array, probed linearly.
class FeatureTable {
 public:
  std::optional<NodeId> find(const Feature& f) const;

  // False, and nothing changes, if the feature has a node already.
  bool insert(const Feature& f, NodeId id);

  // The node need not be filed under the feature that it has now.
  void erase(const LatticeNode& n);

  void reserve(std::size_t count);

 private:
  // An erased entry keeps its feature, so that the search for those behind it goes on.
  struct Slot {
    std::uint32_t hash = 0;
    NodeId id = virtual_node;
    std::optional<Feature> feature;
  };

  // The slot of a feature, or the empty one where it would go.
  std::size_t position_of(const Feature& f, std::uint32_t hash) const;

  std::vector<Slot> slots_ =
      std::vector<Slot>(16);  // a power of two, at most three quarters in use
  std::size_t used_ = 0;
};

}  // namespace velkaro
