/*
 * Answers questions about a proposition by going over its leaves, each of which names a node.
 * Folding gives the runs of its whole extent, or a bool for a single object or node; prop_equal
 * and check_belongs go through the parts instead. Nothing here changes the lattice.
 */
#include "common/lattice/prop.h"

#include <functional>

namespace velkaro::Node {

bool prop_equal(Prop::Part p, Prop::Part q) {
  return p.equals(q, [](const Leaf& a, const Leaf& b) { return a.node == b.node; });
}

Ext prop_extent(const Lattice& lattice, const Prop& p) {
  // A union only heaps up runs, so that a long chain of them is sorted once and not at every step.
  using Heap = std::vector<Ext::Run>;
  const Ext& everything = lattice.top().ext;
  const auto not_ = [&](Heap a) { return everything.diff(Ext::of_runs(std::move(a))).runs(); };
  const auto and_ = [](Heap a, Heap b) {
    return Ext::of_runs(std::move(a)).inter(Ext::of_runs(std::move(b))).runs();
  };
  // The runs may come out unsorted and overlapping, so not_ and and_ pass them through
  // Ext::of_runs before using them.
  const auto or_ = [](Heap a, Heap b) {
    b.insert(b.end(), a.begin(), a.end());
    return b;
  };
  const auto leaf = [&](const Leaf& l) -> Heap {
    const LatticeNode& n = lattice.at(l.node);
    if (n.linked) return n.ext.runs();
    return n.ext.inter(everything).runs();
  };
  return Ext::of_runs(prop_fold(p, everything.runs(), Heap(), not_, and_, or_, leaf));
}

bool satisfies(const Lattice& lattice, ObjectId o, const Prop& p) {
  // o must be an object of the lattice, because negation here is not bounded by the top node's
  // extent as it is in prop_extent.
  return prop_fold(p, true, false, std::logical_not(), std::logical_and(), std::logical_or(),
                   [&](const Leaf& leaf) { return lattice.at(leaf.node).ext.mem(o); });
}

void check_belongs(const Lattice& lattice, const Prop& p) {
  p.for_each_part([&](Prop::Part part) {
    if (part.connective() == Connective::Atom) lattice.at(part.atom().node);
  });
}

bool mentions(const Prop& p, NodeRef node) {
  // Negation passes its operand on, since a leaf below it is still mentioned.
  return prop_fold(p, false, false, std::identity(), std::logical_or(), std::logical_or(),
                   [&](const Leaf& leaf) { return leaf.node == node; });
}

}  // namespace velkaro::Node
