/*
 * Finds what chosen objects have in common, then a short way to say it. The most specific visible
 * features shared by the objects give an extent within the query; those features and the visible
 * ones above them become the literals from which the greedy search builds a conjunction for that
 * extent.
 */
#include "common/navigation/intent.h"

#include <tuple>

#include "common/lattice/bounds.h"
#include "common/lattice/objects.h"

namespace velkaro {
namespace {

struct GreedyItem {
  Ext kept;
  int count;
  double weight;
  std::size_t printed_length;
  NodeLiteral literal;
};

void sort_best_first(std::vector<GreedyItem>& items) {
  // The sort is stable, so full ties stay in the order the caller gave.
  std::ranges::stable_sort(items, {}, [](const GreedyItem& x) {
    return std::tuple(x.count, -x.weight, x.printed_length);
  });
}

}  // namespace

Intent intent(const Lattice& lattice, const History& history, const Ext& objects) {
  const auto query = ExtentArray::ar_ext_l_from_ext(lattice, history.extent());
  const Ext chosen = objects.inter(query.objects());
  if (chosen.is_empty()) throw Failure("Error: empty set of objects.");

  const Node::ViewTest in_view = history.view_test();
  const auto visible = [&](NodeId id) { return in_view(id).holds && Node::is_shown(lattice, id); };
  const NodeList shared = Node::lubs(
      lattice,
      [&](const LatticeNode& n, int) { return visible(n.id) ? std::optional(n.id) : std::nullopt; },
      chosen.cardinal(),
      Node::map([&](ObjectId o) { return Node::from_sup(lattice, Node::get_obj(lattice, o)); },
                chosen));

  Intent result;
  std::vector<Ext> extents;
  for (const NodeId id : shared) {
    result.features.push_back(lattice[id].f);
    extents.push_back(lattice[id].ext);
  }
  // This can be more than was chosen: from query {1,2,3,4} and choice {1,2}, shared extents
  // {1,2,3,9} and {1,2,3} give {1,2,3}.
  result.objects = query.inter_ar_ext(Node::inter_r(extents)).objects;

  std::vector<std::pair<NodeLiteral, double>> literals;
  for (const NodeId id : Node::reachable(lattice, shared, Node::sup)) {
    // With equal weights, only the count and the printed length decide.
    if (visible(id)) literals.emplace_back(NodeLiteral{true, lattice.ref(id)}, 0);
  }
  std::ranges::reverse(literals);
  result.short_forms = greedy_max_of_int(lattice, query, result.objects, literals);
  return result;
}

std::vector<Conjunction> greedy_max_of_int(
    const Lattice& lattice, const ExtentArray& objects, const Ext& target,
    const std::vector<std::pair<NodeLiteral, double>>& weighted) {
  std::vector<GreedyItem> items;
  for (const auto& [literal, weight] : weighted) {
    const LatticeNode& n = lattice.at(literal.node);
    Ext kept =
        literal.positive ? objects.inter_ar_ext(n.ext).objects : objects.objects().diff(n.ext);
    const int count = kept.cardinal();
    const std::size_t printed_length = lattice.feat.print(n.f).size();
    items.push_back({std::move(kept), count, weight, printed_length, literal});
  }

  Conjunction chosen;
  // Running out of items also ends the loop, so the conjunction may keep more or other objects
  // than the target. If the target is the whole set, it stays empty.
  for (Ext current = objects.objects(); current != target && !items.empty();) {
    sort_best_first(items);
    current = std::move(items.front().kept);
    chosen.insert(chosen.begin(), items.front().literal);
    items.erase(items.begin());
    // Counts must be relative to what is left. From {1,2,3,4,5} to target {1}, A keeping {1,2}
    // goes first; B then shrinks from {1,3,4} to {1}, and the result is B, A.
    for (GreedyItem& item : items) {
      item.kept = item.kept.inter(current);
      item.count = item.kept.cardinal();
    }
  }
  return {chosen};
}

}  // namespace velkaro
