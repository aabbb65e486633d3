// Walks over the lattice. The caller gives the direction, as a function that returns the nodes to
// go on to: Node::sub, Node::sup, or one that may also answer Node::nowhere.
//
// Nodes are visited depth first, in the order of those sets. The functions must not create nodes or
// change links. How deep the lattice is depends on the user's files, so no walk recurses.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/lattice/lattice.h"

namespace velkaro::Node {

inline const NodeSet nowhere;
inline const NodeSet& sub(const LatticeNode& n) { return n.sub; }
inline const NodeSet& sup(const LatticeNode& n) { return n.sup; }

// What the test of a search says about a node: the value it gives, if any, and where to go on.
template <class Value>
struct Visit {
  std::optional<Value> value;
  const NodeSet& next;
};

inline constexpr auto do_nothing = [](const auto&...) {};

namespace detail {

template <class Test, class... Arguments>
using ValueOf =
    typename decltype(std::declval<std::invoke_result_t<Test, Arguments...>>().value)::value_type;

// The walk behind all others. Goes into `start`, and into each next node that `admit` lets in.
template <class Admit, class Enter, class Leave>
void walk(const Lattice& lattice, const LatticeNode& start, Admit admit, Enter enter, Leave leave) {
  using Iterator = decltype(nowhere.begin());
  struct Frame {
    const LatticeNode* node;
    Iterator next;
    Iterator end;
  };
  constexpr std::size_t usual_depth = 16;
  std::vector<Frame> path;
  path.reserve(usual_depth);
  const auto go_into = [&](const LatticeNode& n) {
    const NodeSet& next = enter(n);
    path.push_back({&n, next.begin(), next.end()});
  };

  go_into(start);
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.end) {
      leave(*frame.node);
      path.pop_back();
    } else if (const NodeId id = *frame.next++; admit(id)) {
      go_into(lattice[id]);
    }
  }
}

}  // namespace detail

// Visits each node once, the start included: down(n) on the way in, which gives the direction, and
// up(n) on the way out. revisit(id) is called whenever a node is reached again.
template <class Down, class Revisit = decltype(do_nothing), class Up = decltype(do_nothing)>
void fold(const Lattice& lattice, const LatticeNode& start, Down down, Revisit revisit = {},
          Up up = {}) {
  Marks seen = lattice.marks();
  seen.first_visit(start.id);
  const auto admit = [&](NodeId id) {
    if (seen.first_visit(id)) return true;
    revisit(id);
    return false;
  };
  detail::walk(lattice, start, admit, down, up);
}

// The given nodes and all that lie beyond them in one direction, in the order of fold.
template <class Nodes, class Direction>
NodeList reachable(const Lattice& lattice, const Nodes& nodes, Direction direction) {
  NodeList found;
  Marks seen = lattice.marks();
  const auto admit = [&](NodeId id) { return seen.first_visit(id); };
  const auto enter = [&](const LatticeNode& n) -> const NodeSet& {
    found.push_back(n.id);
    return direction(n);
  };
  for (const NodeId id : nodes) {
    if (admit(id)) detail::walk(lattice, lattice[id], admit, enter, do_nothing);
  }
  return found;
}

// How many nodes lead to a node. Where this is not given, a first pass counts them.
using Count = std::function<int(NodeId)>;

// Like fold, but a node is visited only after all that lead to it have been, and have passed on to
// it. `children` is the direction of the counting pass.
template <class Children, class Down, class Up = decltype(do_nothing)>
void fold_topo(const Lattice& lattice, const LatticeNode& start, const Count& count,
               Children children, Down down, Up up = {}) {
  constexpr int visited = -1;
  Marks awaited = lattice.marks();  // 0 for a node that has not been counted
  if (!count) {
    detail::walk(
        lattice, start, [&](NodeId id) { return awaited.first_visit(id); }, children, do_nothing);
  }
  const auto admit = [&](NodeId id) {
    int& remaining = awaited[id];
    require(remaining != visited, "common/node", 411);
    require(remaining > 0 || count, "common/node", 390);
    if (remaining == 0) remaining = count(id);
    if (--remaining > 0) return false;
    remaining = visited;
    return true;
  };
  detail::walk(lattice, start, admit, down, up);
}

// The values of the first nodes that give one, in topological order; nothing beyond such a node is
// tested, and neither is a virtual start. The last found comes first.
template <class Test, class Children>
auto first_topo(const Lattice& lattice, const Count& count, Test test, Children children,
                const LatticeNode& start) {
  std::vector<detail::ValueOf<Test, const LatticeNode&>> found;
  fold_topo(lattice, start, count, children, [&](const LatticeNode& n) -> const NodeSet& {
    if (n.id == virtual_node) return children(n);
    auto visit = test(n);
    if (!visit.value) return visit.next;
    found.push_back(std::move(*visit.value));
    return nowhere;
  });
  std::ranges::reverse(found);
  return found;
}

// The values of the farthest nodes that give one, the start included. The last found comes first.
template <class Test>
auto last(const Lattice& lattice, Test test, const LatticeNode& start) {
  using Value = detail::ValueOf<Test, const LatticeNode&>;
  std::vector<Value> found;
  std::vector<Visit<Value>> path;
  Marks fruitful = lattice.marks();
  const auto down = [&](const LatticeNode& n) -> const NodeSet& {
    return path.emplace_back(test(n)).next;
  };
  const auto up = [&](const LatticeNode& n) {
    Visit<Value>& visit = path.back();
    const bool beyond = std::ranges::any_of(visit.next, [&](NodeId id) { return fruitful[id]; });
    if (beyond || visit.value) fruitful[n.id] = 1;
    if (!beyond && visit.value) found.push_back(std::move(*visit.value));
    path.pop_back();
  };
  fold(lattice, start, down, do_nothing, up);
  std::ranges::reverse(found);
  return found;
}

// The values of the nearest nodes beyond the start that give one. test(searching, n) is told
// whether the path to n is still without a value; a found node that is then met on a path with one
// is dropped. The last found comes first.
template <class Test>
auto first(const Lattice& lattice, Test test, const LatticeNode& start) {
  using Value = detail::ValueOf<Test, bool, const LatticeNode&>;
  std::vector<std::pair<NodeId, Value>> found;
  std::vector<bool> searching;  // beyond each node of the path
  Marks dropped = lattice.marks();
  const auto down = [&](const LatticeNode& n) -> const NodeSet& {
    const bool eligible = !searching.empty() && searching.back();
    auto visit = test(eligible, n);
    searching.push_back(searching.empty() || (eligible && !visit.value));
    if (eligible && visit.value) found.emplace_back(n.id, std::move(*visit.value));
    return visit.next;
  };
  const auto revisit = [&](NodeId id) {
    if (!searching.back()) dropped[id] = 1;
  };
  fold(lattice, start, down, revisit, [&](const LatticeNode&) { searching.pop_back(); });

  std::vector<Value> values;
  for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
    if (dropped[entry->first] == 0) values.push_back(std::move(entry->second));
  }
  return values;
}

// The values of the nearest nodes that give one, from the roots on, except those from which another
// such node can be reached through `neighbours` and nodes that the search has not been to.
template <class Test, class Neighbours>
auto afirst(const Lattice& lattice, Test test, const NodeList& roots, Neighbours neighbours) {
  using Value = detail::ValueOf<Test, const LatticeNode&>;
  enum { untested, gave_value, gave_none };
  std::vector<std::pair<NodeId, Value>> found;
  Marks outcome = lattice.marks();
  const LatticeNode start = from_sub(lattice, roots);
  fold(lattice, start, [&](const LatticeNode& n) -> const NodeSet& {
    if (n.id == virtual_node) return n.sub;
    auto visit = test(n);
    outcome[n.id] = visit.value ? gave_value : gave_none;
    if (!visit.value) return visit.next;
    found.emplace_back(n.id, std::move(*visit.value));
    return nowhere;
  });

  std::vector<Value> values;
  for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
    const NodeList around = reachable(lattice, neighbours(lattice[entry->first]),
                                      [&](const LatticeNode& n) -> const NodeSet& {
                                        return outcome[n.id] == untested ? neighbours(n) : nowhere;
                                      });
    if (std::ranges::none_of(around, [&](NodeId id) { return outcome[id] == gave_value; })) {
      values.push_back(std::move(entry->second));
    }
  }
  return values;
}

// Computes a value from the far end back. down(n, data) gives the data for the next nodes and those
// nodes; combine(n, that data, their values) gives the value of n. A node without next nodes has
// the value `fallback`, and so has, if `once` is set, a node that is reached again.
template <class Down, class Combine, class Data, class Value>
Value synth(const Lattice& lattice, bool once, const LatticeNode& start, Down down, Combine combine,
            Data data, const Value& fallback) {
  struct Frame {
    Data data;
    std::vector<Value> values;
  };
  std::vector<Frame> path = {{std::move(data), {}}};
  std::unordered_map<NodeId, Value> memo;
  const auto admit = [&](NodeId id) {
    const auto known = memo.find(id);
    if (known != memo.end()) path.back().values.push_back(known->second);
    return known == memo.end();
  };
  const auto enter = [&](const LatticeNode& n) -> const NodeSet& {
    std::pair<Data, const NodeSet&> step = down(n, std::as_const(path.back().data));
    path.push_back({std::move(step.first), {}});
    return step.second;
  };
  const auto leave = [&](const LatticeNode& n) {
    const Frame frame = std::move(path.back());
    path.pop_back();
    if (frame.values.empty()) return path.back().values.push_back(fallback);
    path.back().values.push_back(combine(n, frame.data, frame.values));
    memo.emplace(n.id, once ? fallback : path.back().values.back());
  };
  detail::walk(lattice, start, admit, enter, leave);
  return path.back().values.back();
}

}  // namespace velkaro::Node
