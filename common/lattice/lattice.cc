/*
 * Sets up a lattice with its virtual and top nodes and the view above the top, resolves references
 * that bear its serial number, and makes start nodes for walks.
 */
#include "common/lattice/lattice.h"

#include <atomic>

namespace velkaro {
namespace {

std::uint32_t next_serial() {
  static std::atomic<std::uint32_t> serial = 0;
  return ++serial;
}

}  // namespace

Lattice::Lattice(const Feat& logic) : feat(logic), log(logic), serial(next_serial()) {
  // Identifiers are positions in nodes, so these two come first and in this order.
  nodes.emplace_back(virtual_node, feat.top());
  nodes.emplace_back(top_node, feat.top()).linked = true;
  index.add_need("", top_node);

  // Nothing is above the top, so features are shown only by being added to this view.
  Prop above_top({Leaf::above, ref(top_node)});
  std::vector<ViewState> states(nodes.size());
  features_view =
      std::make_shared<ComputedView>(ComputedView{std::move(above_top), std::move(states)});
  Common::weak_add(view_cache, features_view);
}

const LatticeNode& Lattice::at(NodeRef ref) const {
  // Another lattice may have a node of the same identifier, so the serial is compared before the
  // identifier is used.
  if (ref.lattice != serial) throw Failure("This query belongs to a context that is closed.");
  return nodes[ref.id];
}

namespace Node {

LatticeNode from_sub(const Lattice& lattice, NodeList nodes) {
  // A copy, so that the lattice's own virtual node keeps its links.
  LatticeNode start = lattice[virtual_node];
  start.sub = NodeSet::in_given_order(std::move(nodes));
  return start;
}

LatticeNode from_sup(const Lattice& lattice, NodeList nodes) {
  LatticeNode start = lattice[virtual_node];
  start.sup = NodeSet::in_given_order(std::move(nodes));
  return start;
}

Ext inter_r(const std::vector<Ext>& sets) {
  if (sets.empty()) throw InvalidArgument("Node.Ext.inter_r : empty list of sets");
  Ext common = sets.front();
  // The first set also meets itself, which changes nothing.
  for (const Ext& set : sets) common = common.inter(set);
  return common;
}

}  // namespace Node
}  // namespace velkaro
