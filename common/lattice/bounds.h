// What several nodes have in common above and below them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/lattice/traversals.h"

namespace velkaro::Node {

// The most general nodes that pass the test and lie at or below all the given ones, which must be
// pairwise incomparable. The top node if none is given.
NodeList glbs(const Lattice& lattice, const std::function<bool(const LatticeNode&)>& test,
              const NodeList& nodes);

// Which nodes lie at or above at least k of some nodes, or above all if there are fewer than k.
class CommonAncestors {
 public:
  // Throws InvalidArgument, in the name of the caller, for an empty list.
  CommonAncestors(const Lattice& lattice, const std::vector<LatticeNode>& nodes, int k,
                  std::string_view caller);

  // A walk up from here meets all of them.
  const LatticeNode& start() const { return start_; }
  bool includes(const LatticeNode& n) { return counts_[n.id] >= threshold_; }
  // When all the nodes are asked for, the first is the start and is not counted.
  int count(const LatticeNode& n) { return counts_[n.id]; }

 private:
  Marks counts_;
  LatticeNode start_;
  int threshold_;
};

// value(n, count), which is optional, of the most specific common ancestors for which it is
// present. The nodes may be virtual.
template <class Value>
auto lubs(const Lattice& lattice, Value value, int k, const std::vector<LatticeNode>& nodes) {
  using Result = typename std::invoke_result_t<Value, const LatticeNode&, int>::value_type;
  CommonAncestors common(lattice, nodes, k, "Node.Make.lubs");
  const auto test = [&](bool /*searching*/, const LatticeNode& n) {
    const bool is_candidate = &n != &common.start() && common.includes(n);
    return Visit<Result>{is_candidate ? value(n, common.count(n)) : std::nullopt, n.sup};
  };
  return first(lattice, test, common.start());
}

// The same of all common ancestors, the last visited first.
template <class Value>
auto ubs(const Lattice& lattice, Value value, int k, const std::vector<LatticeNode>& nodes) {
  std::vector<typename std::invoke_result_t<Value, const LatticeNode&, int>::value_type> found;
  CommonAncestors common(lattice, nodes, k, "Node.Make.ubs");
  fold(lattice, common.start(), [&](const LatticeNode& n) -> const NodeSet& {
    if (common.includes(n)) {
      if (auto result = value(n, common.count(n))) found.push_back(std::move(*result));
    }
    return n.sup;
  });
  std::ranges::reverse(found);
  return found;
}

}  // namespace velkaro::Node
