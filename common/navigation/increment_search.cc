#include "common/navigation/increment_search.h"

#include <map>
#include <ranges>

#include "common/lattice/traversals.h"

namespace velkaro {
namespace {

using Node::nowhere;
using Node::Visit;

// Counts the links into a node from the part of the lattice that is searched: the start and all
// below it. Whether a node lies there is found on the way up from it, which is short, and is
// remembered; the way down from the start could cover most of the lattice.
class LinksIn {
 public:
  LinksIn(const Lattice& lattice, NodeId start) : lattice_(lattice), start_(start) {}

  int operator()(NodeId id) {
    const NodeSet& sups = lattice_[id].sup;
    if (start_ == top_node || sups.cardinal() == 1) return static_cast<int>(sups.cardinal());
    return static_cast<int>(std::ranges::count_if(sups, [&](NodeId s) { return is_searched(s); }));
  }

 private:
  enum Known : std::uint8_t { unknown, searched, elsewhere };

  bool is_searched(NodeId id) {
    if (known_.empty()) {
      known_.resize(Node::max_id(lattice_), unknown);
      known_[start_] = searched;
    }
    if (known_[id] == unknown) known_[id] = find_start_above(id) ? searched : elsewhere;
    return known_[id] == searched;
  }

  // Remembers what the way up learns of each node that it goes through, so that no way up goes
  // there again: a node that it leaves once the start is found lies on the way to it, and one that
  // it leaves before does not lead there at all.
  bool find_start_above(NodeId id) {
    bool found = false;
    const auto admit = [&](NodeId s) {
      if (found || known_[s] == elsewhere) return false;
      found = known_[s] == searched;
      return !found;
    };
    const auto leave = [&](const LatticeNode& n) { known_[n.id] = found ? searched : elsewhere; };
    for (const NodeId s : lattice_[id].sup) {
      if (admit(s)) Node::detail::walk(lattice_, lattice_[s], admit, Node::sup, leave);
    }
    return found;
  }

  const Lattice& lattice_;
  NodeId start_;
  std::vector<Known> known_;
};

Increment increment_of(const Lattice& lattice, Found x) {
  std::vector<NodeRef> nodes = {lattice.ref(x.node)};
  return {x.supp, std::move(x.ext), std::move(nodes), {}};
}

// One increment for each distinct extent, by decreasing support. Of its nodes, the last met is
// first.
std::vector<Increment> merge_with_equiv(const Lattice& lattice, std::vector<Found> found) {
  std::ranges::stable_sort(found, std::greater(), &Found::supp);
  std::vector<Increment> merged;
  std::map<Ext, std::size_t> positions;
  for (Found& x : found) {
    const auto [position, is_new] = positions.try_emplace(x.ext, merged.size());
    if (is_new) {
      merged.push_back(increment_of(lattice, std::move(x)));
    } else {
      merged[position->second].nodes.push_back(lattice.ref(x.node));
    }
  }
  for (Increment& increment : merged) std::ranges::reverse(increment.nodes);
  return merged;
}

// Finds the increments that contain an extent among those that hold its first object, so that tens
// of thousands of them need not be compared in pairs.
class Containers {
 public:
  void add(const Increment& x) {
    all_.push_back(&x);
    x.ext.iter([&](ObjectId o) { by_object_[o].push_back(&x); });
  }

  // In the order of their addition.
  std::vector<const Increment*> around(const Ext& e) {
    std::vector<const Increment*> found = e.is_empty() ? all_ : by_object_[e.runs().front().low];
    std::erase_if(found, [&](const Increment* y) { return !e.subset(y->ext); });
    return found;
  }

 private:
  std::vector<const Increment*> all_;
  std::unordered_map<ObjectId, std::vector<const Increment*>> by_object_;
};

// `larger` is by decreasing support.
void extend_with_sups(Increment& x, const std::vector<const Increment*>& larger) {
  for (const Increment* y : std::views::reverse(larger)) {
    const auto is_nearer = [&](const auto& sup) { return sup.first.subset(y->ext); };
    if (std::ranges::none_of(x.sups, is_nearer)) {
      x.sups.emplace(x.sups.begin(), y->ext, y->nodes.front());
    }
  }
}

}  // namespace

bool IncrementSearch::visible(const LatticeNode& n) const {
  return Node::is_shown(lattice, n.id) && view(n.id).holds && (!filter || filter(n.f));
}

std::vector<Found> IncrementSearch::below(NodeId start) const {
  const auto test = [&](const LatticeNode& n) -> Visit<Found> {
    if (!visible(n)) return {std::nullopt, n.sub};
    auto [supp, ext] = objects.inter_ar_ext(n.ext);
    if (supp < supp_min) return {std::nullopt, nowhere};
    if (supp < objects.count() || strict) return {Found{supp, std::move(ext), n.id}, nowhere};
    return {std::nullopt, supp > supp_min ? n.sub : nowhere};
  };
  const NodeSet& first = lattice[start].sub;
  return Node::first_topo(lattice, LinksIn(lattice, start), test, Node::sub,
                          Node::from_sub(lattice, {first.begin(), first.end()}));
}

std::vector<Found> IncrementSearch::most_specific(const std::vector<Found>& found) const {
  std::vector<Found> specific;
  for (const Found& x : found) {
    const auto test = [&](const LatticeNode& m) -> Visit<NodeId> {
      if (m.id == x.node) return {m.id, m.sub};
      if (!visible(m)) return {std::nullopt, m.sub};
      if (x.ext.subset(m.ext)) return {m.id, m.sub};
      return {std::nullopt, nowhere};
    };
    for (const NodeId id : Node::last(lattice, test, lattice[x.node])) {
      specific.push_back({x.supp, x.ext, id});
    }
  }
  return Logic::as_set(std::move(specific));
}

std::vector<Increment> sort_log(const Lattice& lattice, std::vector<Found> found) {
  std::ranges::stable_sort(found, std::less(), &Found::supp);
  std::vector<Increment> increments;
  increments.reserve(found.size());
  for (Found& x : found) increments.push_back(increment_of(lattice, std::move(x)));
  return increments;
}

std::vector<Increment> sort_ctx(const Lattice& lattice, std::vector<Found> found) {
  std::vector<Increment> increments = merge_with_equiv(lattice, std::move(found));
  Containers larger;
  for (Increment& x : increments) {
    extend_with_sups(x, larger.around(x.ext));
    larger.add(x);
  }
  std::ranges::reverse(increments);
  return increments;
}

std::vector<Increment> sort_max(const Lattice& lattice, int count, std::vector<Found> found) {
  const std::vector<Increment> merged = merge_with_equiv(lattice, std::move(found));
  std::vector<Increment> maximal;
  Containers refinements;
  for (const Increment& x : merged) {
    if (!refinements.around(x.ext).empty()) continue;
    maximal.push_back(x);
    if (x.supp < count) refinements.add(x);
  }
  return maximal;
}

Ext get_locals_links(const Ext& objects, const std::vector<Found>& found) {
  return objects.diff(Ext::union_r(found, &Found::ext));
}

}  // namespace velkaro
