// Axioms change entailment under the lattice's feet. Afterwards links, extents and views agree with
// it again. No rule fires, although objects may have entered or left its query.
#pragma once

#include "common/lattice/lattice.h"

namespace velkaro::Node {

// Declares that f implies g.
void axiom(Lattice& lattice, const Feature& f, const Feature& g);

// Places a node, and all that is below it, anew.
void update(Lattice& lattice, NodeId id);

}  // namespace velkaro::Node
