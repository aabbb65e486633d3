// Listing the concepts of the working query, as the shown features of the current view give them.
#pragma once

#include <vector>

#include "common/navigation/history.h"

namespace velkaro::Mining {

struct ConceptItem {
  Ext extent;
  Descr descr;  // of the path by which it was first reached
  Ext locals;   // the objects that none of its increments keeps
};

// The query's own concept, and those below it that have at least supp_min objects: each once, and
// before those that were reached through it.
std::vector<ConceptItem> concepts(Lattice& lattice, const History& history, int supp_min);

// The concepts that the features of one object make of the other objects, the last reached first.
std::vector<ConceptItem> assocs(Lattice& lattice, const History& history, int supp_min, ObjectId o);

}  // namespace velkaro::Mining
