#include "common/lattice/placement.h"

#include "common/lattice/changes.h"
#include "common/lattice/prop.h"
#include "common/lattice/traversals.h"
#include "common/lattice/views.h"
#include "src/support/profile.h"

namespace velkaro::Node {
namespace {

using Common::prof;

// The keys that a feature offers, worked out once both to find its place and to file it there.
class Offers {
 public:
  Offers(const Feat& feat, const Feature& f) {
    std::vector<std::size_t> ends;
    feat.offers(f, [&](std::string_view key) {
      keys_ += key;
      ends.push_back(keys_.size());
    });
    std::size_t start = 0;
    for (const std::size_t end : ends) {
      views_.push_back(std::string_view(keys_).substr(start, end - start));
      start = end;
    }
  }

  Offers(const Offers&) = delete;
  Offers& operator=(const Offers&) = delete;

  std::span<const std::string_view> all() const { return views_; }

  // Where each key reached in the index, once found; filing the keys then starts there.
  std::vector<KeyIndex::Reach> reached;

 private:
  std::string keys_;                     // one after the other
  std::vector<std::string_view> views_;  // into keys_, which no longer changes
};

void add_to_index(Lattice& lattice, const LatticeNode& n, const Offers& offers) {
  if (!n.is_value) lattice.index.add_need(lattice.feat.need(n.f), n.id);
  lattice.index.add_offers(offers.all(), offers.reached, n.id);
}

// Those of the nodes that the index named that are still in the lattice, each once. A node that was
// placed by a change that was undone may be named too, even past the last node.
NodeList in_lattice(const Lattice& lattice, NodeList named) {
  Marks seen = lattice.marks();
  std::erase_if(named, [&](NodeId id) {
    return id >= max_id(lattice) || !seen.first_visit(id) || !lattice[id].linked;
  });
  return named;
}

// A node keeps its links for good, so they take just the room they need, and not that of the
// candidates they were sifted from.
NodeSet fitted(const NodeList& nodes) {
  return NodeSet::of_list(NodeList(nodes.begin(), nodes.end()));
}

NodeSet find_sups(Lattice& lattice, const Feature& f, Offers& offers) {
  while (!is_indexed(lattice)) index_some(lattice);
  NodeList candidates;
  lattice.index.find_needing(offers.all(), candidates, &offers.reached);
  NodeList above = in_lattice(lattice, std::move(candidates));
  std::erase_if(above, [&](NodeId id) { return !entails(lattice, f, lattice[id].f); });

  Marks too_general = lattice.marks();
  for (const NodeId id : above) {
    for (const NodeId s : lattice[id].sup) too_general[s] = 1;
  }
  std::erase_if(above, [&](NodeId id) { return too_general[id] != 0; });
  return fitted(above);
}

// The nodes that may lie below f, each once and each in the lattice.
NodeList sub_candidates(const Lattice& lattice, const Feature& f, const NodeSet& sups) {
  const std::string need = lattice.feat.need(f);
  // If the key says no more than a super-node's does, the links are the shorter way.
  for (const NodeId s : sups) {
    if (lattice.feat.need(lattice[s].f) == need) return reachable(lattice, lattice[s].sub, sub);
  }
  NodeList candidates;
  lattice.index.find_offering(need, candidates);
  return in_lattice(lattice, std::move(candidates));
}

// Those of the nodes that entail f without being above it. There can be a great many, and each
// test waits for the node and then for its feature, so both are asked for some nodes ahead.
NodeList entailing(Lattice& lattice, NodeList nodes, const Feature& f, const NodeSet& sups) {
  constexpr std::size_t ahead = 16;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i + 2 * ahead < nodes.size()) __builtin_prefetch(&lattice[nodes[i + 2 * ahead]]);
    if (i + ahead < nodes.size()) __builtin_prefetch(&lattice[nodes[i + ahead]].f.body());
    const LatticeNode& n = lattice[nodes[i]];
    if (entails(lattice, n.f, f) && !sups.mem(n.id)) nodes[kept++] = n.id;
  }
  nodes.resize(kept);
  return nodes;
}

NodeSet find_subs(Lattice& lattice, const Feature& f, const NodeSet& sups) {
  NodeList below = entailing(lattice, sub_candidates(lattice, f, sups), f, sups);

  Marks is_below = lattice.marks();
  for (const NodeId id : below) is_below[id] = 1;
  std::erase_if(below, [&](NodeId id) {
    return std::ranges::any_of(lattice[id].sup, [&](NodeId s) { return is_below[s] != 0; });
  });
  return fitted(below);
}

// Puts x between its super-nodes and its sub-nodes, in place of the links that went past it.
void link(Lattice& lattice, LatticeNode& x, const Offers& offers) {
  prof<"Node.connect.sup">([&] {
    for (const NodeId s : x.sup) {
      link_add(lattice[s].sub, x.id);
      link_remove_all(lattice[s].sub, x.sub);
    }
  });
  prof<"Node.connect.sub">([&] {
    for (const NodeId c : x.sub) {
      link_add(lattice[c].sup, x.id);
      link_remove_all(lattice[c].sup, x.sup);
    }
  });
  set_value(x.linked, true);
  // Left as it is by an undo: it only names candidates, and may name some that are gone.
  add_to_index(lattice, x, offers);
}

void connect_feat(Lattice& lattice, LatticeNode& x, const Offers& offers) {
  link(lattice, x, offers);
  prof<"Node.connect.views">([&] { extend_views(lattice, x.id); });
  lattice.feat_table.insert(x.f, x.id);
}

Placed alloc_opt(Lattice& lattice, const Feature& f) {
  if (const auto known = lattice.feat_table.find(f)) return {*known, false};

  LatticeNode x(max_id(lattice), f);
  Offers offers(lattice.feat, f);
  x.sup = prof<"Node.alloc.sup">([&] { return find_sups(lattice, f, offers); });
  if (x.sup.cardinal() == 1) {
    if (LatticeNode& only = lattice[*x.sup.begin()]; entails(lattice, only.f, f)) {
      Undo::replace(only.f, f);  // it stays filed under its first feature only
      return {only.id, false};
    }
  }

  x.is_value = lattice.feat.isvalue(f);
  if (!x.is_value) {
    x.sub = prof<"Node.alloc.sub">([&] { return find_subs(lattice, f, x.sup); });
    x.ext = prof<"Node.alloc.sub.ext">([&] { return union_of_extents(lattice, x.sub); });
  }
  lattice.nodes.make_room();
  Undo::on_undo([&lattice] { lattice.nodes.pop_back(); });
  LatticeNode& placed = lattice.nodes.emplace_back(std::move(x));
  prof<"Node.connect_feat">([&] { connect_feat(lattice, placed, offers); });
  return {placed.id, true};
}

void bridge_gap(Lattice& lattice, const LatticeNode& gone) {
  for (const NodeId c : gone.sub) {
    const auto still_above = NodeSet::of_list(reachable(lattice, lattice[c].sup, sup));
    for (const NodeId s : gone.sup.subtract(still_above)) {
      link_add(lattice[s].sub, c);
      link_add(lattice[c].sup, s);
    }
  }
}

void disconnect_feat(Lattice& lattice, const LatticeNode& n) {
  prof<"Node.free.arcs">([&] {
    unlink(lattice, n.id);
    bridge_gap(lattice, n);
  });
  prof<"Node.free.terms">([&] {
    forget_term_nodes_on_undo(lattice);
    for (const std::string& term : Syntax::get_terms(lattice.feat.print(n.f))) {
      lattice.term_nodes[term].remove(n.id);
    }
  });
  lattice.feat_table.erase(n);
  set_value(lattice.epoch, lattice.epoch + 1);
}

}  // namespace

Placed alloc(Lattice& lattice, const Feature& f) {
  return prof<"Node.alloc">([&] { return alloc_opt(lattice, f); });
}

void free(Lattice& lattice, NodeId id) {
  const LatticeNode& n = lattice[id];
  const bool watched = std::ranges::any_of(
      lattice.rules, [&](const auto& rule) { return mentions(rule->query, lattice.ref(id)); });
  if (n.linked && n.obj == 0 && id != top_node && !watched) disconnect_feat(lattice, n);
}

// A node counts as indexed once all its keys are filed, and one that memory ran out for is filed
// again whole, which the index bears. Nothing here is undone: the index only names candidates.
void index_some(Lattice& lattice) {
  constexpr int batch = 1000;
  for (int i = 0; i < batch && !is_indexed(lattice); ++i) {
    const LatticeNode& n = lattice[lattice.unindexed_below - 1];
    if (n.linked) add_to_index(lattice, n, Offers(lattice.feat, n.f));
    --lattice.unindexed_below;
  }
}

void unlink(Lattice& lattice, NodeId id) {
  LatticeNode& n = lattice[id];
  for (const NodeId s : n.sup) link_remove(lattice[s].sub, id);
  for (const NodeId c : n.sub) link_remove(lattice[c].sup, id);
  set_value(n.linked, false);
}

void relink(Lattice& lattice, NodeId id) {
  LatticeNode& n = lattice[id];
  Offers offers(lattice.feat, n.f);
  Undo::replace(n.sup, find_sups(lattice, n.f, offers));
  Undo::replace(n.sub, n.is_value ? NodeSet() : find_subs(lattice, n.f, n.sup));
  link(lattice, n, offers);
}

Ext union_of_extents(const Lattice& lattice, const NodeSet& nodes) {
  return Ext::union_r(nodes, [&](NodeId id) -> const Ext& { return lattice[id].ext; });
}

}  // namespace velkaro::Node
