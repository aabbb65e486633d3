// The user's rules: every object that enters a query is changed, or removed.
#pragma once

#include <utility>
#include <vector>

#include "common/lattice/lattice.h"

namespace velkaro {

// What a rule or a paste does to an object.
struct ChangeKind {
  enum Case {
    Intr,  // applies the query to what the object's source says
    Extr,  // applies the query to what the user says
    Rem,   // removes the object
  };
  Case what;
  Prop query = Prop::All();
};

namespace UserRules {

// Returns the updates for the objects that are in the query already.
Updates add(Lattice& lattice, const Prop& query, const ChangeKind& change);

// Removes the newest such rule, if there is one.
void remove(Lattice& lattice, const Prop& query, const ChangeKind& change);

// The newest first. remove recognises each of them.
std::vector<std::pair<Prop, ChangeKind>> list(Lattice& lattice);

}  // namespace UserRules
}  // namespace velkaro
