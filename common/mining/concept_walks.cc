/*
 * Walks concepts depth first with a stack of frames instead of recursion. Going into a concept
 * yields its children, each child is put to a test before the walk enters it, and a concept is
 * left once its children are used up. One path serves the whole stack: it grows at the front on
 * the way down and shrinks on the way up.
 */
#include "common/mining/concept_walks.h"

#include <set>

#include "common/lattice/traversals.h"

namespace velkaro::Mining {

void detail::Walker::walk(const Ext& start, Nss path) const {
  struct Frame {
    Ext extent;
    std::vector<Increment> waiting;  // the next child last
  };
  std::vector<Frame> frames;
  const auto explores = [&](Ext extent) {
    std::optional<std::vector<Increment>> children = enter(extent, path);
    if (!children) return false;
    // Children arrive largest first and are taken from the back, so they are turned round.
    std::ranges::reverse(*children);
    frames.push_back({std::move(extent), std::move(*children)});
    return true;
  };

  explores(start);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.waiting.empty()) {
      leave(frame.extent, path);
      std::cout << '>' << std::flush;
      frames.pop_back();
      // The start added no step of its own, so the path it came with stays whole.
      if (!frames.empty()) path.pop_front();
      continue;
    }
    Increment child = std::move(frame.waiting.back());
    frame.waiting.pop_back();
    // The test sees the parent's path, since the child's step is not added yet.
    if (!admit(frame.extent, path, child.ext)) continue;
    path.emplace_front();
    for (const NodeRef node : child.nodes) path.front().push_back(node.id);
    // A child that is not explored gets no frame, so its step is removed here. Going in may also
    // reallocate `frames`, so `frame` must not be used after this call.
    if (!explores(std::move(child.ext))) path.pop_front();
  }
}

void detail::walk_once(const Ext& start, Nss path, const decltype(Walker::enter)& enter) {
  std::set<Ext> visited;
  const auto is_new = [&](const Ext&, const Nss&, const Ext& child) {
    return visited.insert(child).second;
  };
  Walker{enter, is_new, Node::do_nothing}.walk(start, std::move(path));
}

void fold_concepts(const ConceptSpace& space, const Ext& start,
                   const std::function<bool(const Concept&)>& visit) {
  const NodeList nodes = Node::reachable(space.lattice, NodeList{top_node}, Node::sub);
  std::cout << "fold_concepts: number of features is "
            << std::ranges::count_if(nodes, [&](NodeId id) { return space.view(id).holds; }) << '\n'
            << std::flush;

  const auto enter = [&](const Ext& e, const Nss& path) -> std::optional<std::vector<Increment>> {
    auto [children, locals] = space.refine(e);
    if (!visit({e, path, locals})) return std::nullopt;
    detail::mark_descent(e.cardinal());
    // A structured binding is not moved implicitly, so without the move the children would be
    // copied.
    return std::move(children);
  };
  detail::walk_once(start, {}, enter);
}

}  // namespace velkaro::Mining
