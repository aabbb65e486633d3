// The reverse of the increments: which features do some objects share?
#pragma once

#include <vector>

#include "common/navigation/extent_array.h"
#include "common/navigation/history.h"

namespace velkaro {

// To have a feature, or to lack it.
struct NodeLiteral {
  bool positive;
  NodeRef node;
  bool operator==(const NodeLiteral&) const = default;
};
using Conjunction = std::vector<NodeLiteral>;

struct Intent {
  Ext objects;                           // all in the working query that share the features
  Features features;                     // the most specific that are shown and in the current view
  std::vector<Conjunction> short_forms;  // one short way to select the same objects
};

// Only objects of the working query count. Throws Failure if there is none, and InvalidArgument if
// they share no visible feature.
Intent intent(const Lattice& lattice, const History& history, const Ext& objects);

// Narrows the objects down to the target, each time by the literal that keeps the fewest, then the
// one with the greater weight, then the shorter one. The last chosen comes first.
std::vector<Conjunction> greedy_max_of_int(
    const Lattice& lattice, const ExtentArray& objects, const Ext& target,
    const std::vector<std::pair<NodeLiteral, double>>& weighted);

}  // namespace velkaro
