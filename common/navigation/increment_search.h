// The search behind navigation: which features would refine a set of objects?
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "common/lattice/views.h"
#include "common/navigation/extent_array.h"

namespace velkaro {

// A node with those of the searched objects that it keeps.
struct Found {
  int supp;
  Ext ext;
  NodeId node;
  auto operator<=>(const Found&) const = default;
};

// One way to refine a query.
struct Increment {
  int supp;
  Ext ext;
  std::vector<NodeRef> nodes;                 // several if they were merged for their equal objects
  std::vector<std::pair<Ext, NodeRef>> sups;  // the nearest larger increments; only from sort_ctx
};

struct IncrementSearch {
  const Lattice& lattice;
  const ExtentArray& objects;
  Node::ViewTest view;
  std::function<bool(const Feature&)> filter = nullptr;  // none accepts every feature
  int supp_min = 1;
  bool strict = true;  // whether a feature that keeps every object is an increment too

  // Goes down from a node, and stops on each branch at the first one that is shown, in the view,
  // accepted by the filter and keeps enough objects. The last found comes first.
  std::vector<Found> below(NodeId start) const;

  // Replaces each node by the most specific ones below it that keep the same objects.
  std::vector<Found> most_specific(const std::vector<Found>& found) const;

 private:
  bool visible(const LatticeNode& n) const;
};

// By increasing support.
std::vector<Increment> sort_log(const Lattice& lattice, std::vector<Found> found);

// The same, with equal extents merged and each told which larger ones contain it.
std::vector<Increment> sort_ctx(const Lattice& lattice, std::vector<Found> found);

// By decreasing support, with equal extents merged, and without those inside a larger one that has
// fewer than `count` objects.
std::vector<Increment> sort_max(const Lattice& lattice, int count, std::vector<Found> found);

// The objects that no found node keeps.
Ext get_locals_links(const Ext& objects, const std::vector<Found>& found);

}  // namespace velkaro
