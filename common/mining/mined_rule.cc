/*
 * Checks mined rules in two ways: against the description of one object, or against the extents of
 * the nodes for a whole set.
 */
#include "common/mining/mined_rule.h"

#include <algorithm>

#include "common/lattice/placement.h"
#include "common/lattice/prop.h"

namespace velkaro::Mining {

bool rule_covered(const Object& objects, ObjectId o, const MinedRule& rule) {
  const Descr d = objects.get_descr(o);
  // An empty premise covers any object.
  return std::ranges::all_of(rule.premise, [&](const Literal& literal) {
    return objects.lattice().log.entails_descr(d, literal.feature) == literal.expected;
  });
}

Contingency eval_rule(Lattice& lattice, const MinedRule& rule, const Ext& objects) {
  const Ext conclusion = objects.inter(Node::prop_extent(lattice, rule.conclusion));
  Ext premise = objects;
  for (const auto& [expected, feature] : rule.premise) {
    const Ext& holders = lattice[Node::of_formula(lattice, feature)].ext;
    // Each literal narrows the premise further: holders stay if the feature is expected, and go if
    // it is not.
    premise = expected ? premise.inter(holders) : premise.diff(holders);
  }
  Contingency counts;
  counts.both = premise.inter(conclusion);
  counts.conclusion_only = conclusion.diff(premise);
  counts.premise_only = premise.diff(conclusion);
  // What neither side holds, so the four parts are disjoint and together make up `objects`.
  counts.neither = objects.diff(conclusion.union_(premise));
  return counts;
}

}  // namespace velkaro::Mining
