// The rules of the lattice. A rule's extent is not stored: it is prop_extent of its query, and when
// one object changes, only that object is tested.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "common/lattice/lattice.h"

namespace velkaro::Node {

// A rule is known by its address: two with equal fields are different rules.
std::shared_ptr<const Rule> add_rule(Lattice& lattice, Prop query, std::optional<Update> on_enter,
                                     std::optional<Update> on_leave);
void del_rule(Lattice& lattice, const Rule& rule);

// For each rule in order, whether an object is in its extent.
using Matches = std::vector<bool>;
Matches rules_matching(const Lattice& lattice, ObjectId o);
inline Matches no_rules_matching(const Lattice& lattice) { return Matches(lattice.rules.size()); }

// The updates for the rules that an object has left, and then for those that it has entered.
Updates fire_rules(const Lattice& lattice, ObjectId o, const Matches& before, const Matches& after);

}  // namespace velkaro::Node
