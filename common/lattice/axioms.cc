#include "common/lattice/axioms.h"

#include <set>

#include "common/lattice/changes.h"
#include "common/lattice/placement.h"
#include "common/lattice/traversals.h"
#include "common/lattice/views.h"
#include "src/logic/term.h"

namespace velkaro::Node {
namespace {

void catch_up_term_nodes(Lattice& lattice) {
  forget_term_nodes_on_undo(lattice);
  for (NodeId& id = lattice.next_for_term_nodes; id < max_id(lattice); ++id) {
    if (!lattice[id].linked) continue;
    for (const std::string& term : Syntax::get_terms(lattice.feat.print(lattice[id].f))) {
      lattice.term_nodes[term].add(id);
    }
  }
}

// The nodes that mention one of the terms, or a term that implies one: what those imply has changed
// too, whether or not a node lies between them.
NodeList nodes_depending_on(Lattice& lattice, const Logic::TermNames& changed) {
  catch_up_term_nodes(lattice);
  NodeList nodes;
  std::set<std::string> seen;
  std::vector<std::string> waiting(changed.begin(), changed.end());
  while (!waiting.empty()) {
    const auto [term, is_new] = seen.insert(std::move(waiting.back()));
    waiting.pop_back();
    if (!is_new) continue;
    const NodeSet& mentioning = lattice.term_nodes[*term];
    nodes.insert(nodes.end(), mentioning.begin(), mentioning.end());
    for (const Tokens& condition : Term::get_sufs(*term)) {
      if (const std::string* below = Term::single_term(condition)) waiting.push_back(*below);
    }
  }
  return nodes;
}

// The objects that hold a node itself. They are in its extent however stale that is.
Ext own_objects(const Lattice& lattice, const LatticeNode& n) {
  std::vector<ObjectId> own;
  if (n.obj > 0) own = n.ext.elements();
  std::erase_if(own, [&](ObjectId o) {
    const auto entry = lattice.obj_nodes.find(o);
    return entry == lattice.obj_nodes.end() || std::ranges::count(entry->second, n.id) == 0;
  });
  return Ext::of_list(std::move(own));
}

// Recomputes the extents of these nodes and of all above them, the lower ones first.
void recompute_extents(Lattice& lattice, const NodeList& lowest) {
  Marks stale = lattice.marks();
  for (const NodeId id : reachable(lattice, lowest, sup)) stale[id] = 1;
  const auto down = [&](const LatticeNode& n) -> const NodeSet& {
    return stale[n.id] != 0 ? n.sub : nowhere;
  };
  const auto up = [&](const LatticeNode& n) {
    if (stale[n.id] == 0 || n.id == top_node) return;
    Undo::replace(lattice[n.id].ext,
                  own_objects(lattice, n).union_(union_of_extents(lattice, n.sub)));
  };
  fold(lattice, lattice.top(), down, do_nothing, up);
}

// With all that is below them taken out, the rest is a sound lattice, to put them back into.
void replace(Lattice& lattice, const NodeList& changed) {
  const NodeList moved = reachable(lattice, changed, sub);
  const NodeList were_above = reachable(lattice, moved, sup);
  for (const NodeId id : moved) unlink(lattice, id);
  for (const NodeId id : moved) relink(lattice, id);
  recompute_extents(lattice, were_above);
  repair_views(lattice, moved);
}

}  // namespace

void axiom(Lattice& lattice, const Feature& f, const Feature& g) {
  const Logic::TermNames changed = lattice.feat.axiom(f, g);
  if (changed.is_empty()) return;
  set_value(lattice.epoch, lattice.epoch + 1);
  replace(lattice, nodes_depending_on(lattice, changed));
}

void update(Lattice& lattice, NodeId id) {
  if (id != top_node && lattice[id].linked) replace(lattice, {id});
}

}  // namespace velkaro::Node
