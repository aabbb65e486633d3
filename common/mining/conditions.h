// Descriptions that go with a set of objects, within the working query and the current view.
//
// A concept predicts a target if it has at least supp_min objects, and conf_gui gives it at least
// `ratio`. Where there is no object to learn from, the operations throw InvalidArgument, and for an
// unknown object Failure.
#pragma once

#include <utility>
#include <vector>

#include "common/navigation/history.h"

namespace velkaro::Mining {

struct Condition {
  int support = 0;
  double measure = 0;
  Descr descr;
  std::vector<Features> equivalents;  // one feature of each group does for the description
};
using Conditions = std::vector<Condition>;

// The necessary condition: the smallest concept that holds all of the target.
Condition nec(Lattice& lattice, const History& history, const Ext& target);

// The sufficient conditions: the largest concepts within the necessary one that predict the target.
Conditions sufs(Lattice& lattice, const History& history, int supp_min, double ratio,
                const Ext& target);

// The reasons to count an object among the positives: the largest concepts that its features make
// of the other objects, and that predict the positives.
Conditions ind(Lattice& lattice, const History& history, int supp_min, double ratio, ObjectId o,
               const Ext& positives);

// The same for each shown feature of the view `targets` that has any such reason, other than those
// that the reasons are made of. Of the features that one concept predicts, only the most specific
// count.
using Induction = std::vector<std::pair<Feature, Conditions>>;
Induction inds(Lattice& lattice, const History& history, int supp_min, double ratio, ObjectId o,
               const Prop& targets);

}  // namespace velkaro::Mining
