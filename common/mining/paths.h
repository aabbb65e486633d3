// From the nodes that led to a set of objects, to a description of that set.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "common/navigation/extent_array.h"

namespace velkaro::Mining {

// A path: for each increment that was followed, its nodes. The last step comes first.
using Nss = std::deque<NodeList>;

// Two arguments, the other way round.
template <class A, class B>
std::pair<B, A> refine_nss(A a, B b) {
  return {std::move(b), std::move(a)};
}

// A description with the features of the nodes added, and that of a whole path. Neither keeps a
// feature that another one entails.
Descr refine_int(const Lattice& lattice, Descr d, const NodeList& nodes);
Descr int_of_nss(const Lattice& lattice, const Nss& path);

// Groups of features that can stand in for one another, each with the objects it lets through.
struct Equivalents {
  Ext objects;
  Features features;
  bool operator==(const Equivalents&) const = default;
};
using Eqs = std::vector<Equivalents>;

// Takes in the nodes of one more step, as a new first group. Those that let through less than an
// older group replace it; if one lets through just the same, the step adds nothing.
Eqs refine_eqs(const Lattice& lattice, Eqs eqs, std::vector<std::pair<Ext, NodeId>> step);

// The groups of a whole path, given what each node lets through.
using ObjectsOfNode = std::function<Ext(const LatticeNode&)>;
std::vector<Features> eqs_of_nss(const Lattice& lattice, const ObjectsOfNode& objects_of,
                                 const Nss& path);

// The conjunctions of the fewest nodes that keep exactly `target` of the objects, except those that
// entail an earlier one. The search is exhaustive, so it is for a handful of nodes.
std::vector<Formula> max_of_int(const Lattice& lattice, const ExtentArray& objects, int target,
                                const NodeList& nodes);
std::vector<Formula> max_of_nss(const Lattice& lattice, const ExtentArray& objects, int target,
                                const Nss& path);

}  // namespace velkaro::Mining
