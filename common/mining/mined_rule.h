// Rules that claim something about objects. Unlike those of the user, they change nothing.
#pragma once

#include <string>
#include <vector>

#include "common/query/object.h"

namespace velkaro::Mining {

// To have a feature, or to lack it.
struct Literal {
  bool expected;
  Feature feature;
  bool operator==(const Literal&) const = default;
};

struct MinedRule {
  std::string label;  // for the caller; it is only carried along
  Prop conclusion;
  std::vector<Literal> premise;  // all of them must hold
  bool operator==(const MinedRule&) const = default;
};

// How a rule splits a set of objects.
struct Contingency {
  Ext both;
  Ext conclusion_only;
  Ext premise_only;
  Ext neither;
  bool operator==(const Contingency&) const = default;
};

// Whether the description of an object satisfies the premise.
bool rule_covered(const Object& objects, ObjectId o, const MinedRule& rule);

// Gives a node to each feature of the premise that has none.
Contingency eval_rule(Lattice& lattice, const MinedRule& rule, const Ext& objects);

}  // namespace velkaro::Mining
