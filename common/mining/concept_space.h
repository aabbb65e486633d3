// A concept is a set of objects that is reached by following increments. This is one step of that.
#pragma once

#include <vector>

#include "common/mining/paths.h"
#include "common/navigation/increment_search.h"

namespace velkaro::Mining {

// The concepts that the shown features of a view give, down to a least number of objects.
struct ConceptSpace {
  Lattice& lattice;
  Node::ViewTest view;
  int supp_min;
  bool most_spec = true;  // whether a step is named by the most specific features that take it

  struct Refinement {
    std::vector<Increment> children;  // each smaller than the concept; the largest first
    Ext locals;                       // the objects that no increment keeps
  };

  // As in navigation, a lone increment gives way to those below it, if there are any. It is then no
  // child, and yet its objects are not locals.
  Refinement refine(const Ext& extent) const;

  // The path of a concept that no step has led to: with most_spec, the most specific features of
  // the view that all its objects have.
  Nss initial_path(const Ext& extent) const;
};

// Selects the nodes that both tests select.
Node::ViewTest both(Node::ViewTest a, Node::ViewTest b);

// Selects the features of one object.
Node::ViewTest features_of_object(const Lattice& lattice, ObjectId o);

}  // namespace velkaro::Mining
