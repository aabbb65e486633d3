/*
 * Finds descriptions that predict a set of objects, by walking concepts and measuring how well
 * each one goes with the target. The necessary condition follows features that the whole target
 * has; the sufficient ones start from there and stop at the first concepts that predict well
 * enough. The inductions set one object aside and learn from the others, with its features alone.
 * Estimates of what a smaller concept could still reach decide how far a walk goes down.
 */
#include "common/mining/conditions.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "common/lattice/traversals.h"
#include "common/mining/concept_walks.h"
#include "common/mining/measures.h"

namespace velkaro::Mining {
namespace {

Condition condition_of(const Lattice& lattice, const Ext& extent, const Nss& path, double measure,
                       const ObjectsOfNode& objects_of) {
  Descr descr = int_of_nss(lattice, path);
  std::vector<Features> equivalents = eqs_of_nss(lattice, objects_of, path);
  return {extent.cardinal(), measure, std::move(descr), std::move(equivalents)};
}

// Features are as good as each other if they let the same objects through that are not wanted.
ObjectsOfNode counterexamples(const Ext& query, const Ext& target) {
  // The set is computed once and kept inside the function, which may therefore outlive both
  // arguments.
  return [unwanted = query.diff(target)](const LatticeNode& n) { return n.ext.inter(unwanted); };
}

// Selects the features that enough of the examples have to be of use in predicting them.
Node::ViewTest frequent_in(const Lattice& lattice, const Ext& examples, int supp_min,
                           double ratio) {
  // For a ratio from 0 to 1, a predicting concept has at least this many hits, because conf_gui is
  // never above the plain share of hits. With supp_min 5 and ratio 0.5, a feature needs 3 of the
  // examples. The number is capped at the count of examples before the cast, which also keeps it
  // within the range of int.
  const double k = std::ceil(supp_min * ratio);
  const double at_most = examples.cardinal();
  return Node::pred_of_obj(lattice, examples, k > 0 ? static_cast<int>(std::min(k, at_most)) : 0);
}

// Follows the features that all of the target has, for as long as they narrow the query.
std::pair<Ext, Nss> closure(Lattice& lattice, const History& history, const Ext& target,
                            bool most_spec) {
  using Reached = std::pair<Ext, Nss>;
  // Asking for as many holders as the target has objects admits just the features that all of it
  // has.
  const int size = target.cardinal();
  const ConceptSpace space{lattice,
                           both(history.view_test(), Node::pred_of_obj(lattice, target, size)),
                           size, most_spec};
  const auto has_no_child = [](const Concept&, std::monostate, const std::vector<Reached>& below) {
    // One child is enough: each usable feature keeps the whole target, so the order in which they
    // are applied does not change where the descent ends.
    return below.empty();
  };
  const auto deepest = [](const Concept& c, std::monostate, std::vector<Reached> below) {
    // The deepest concept gives itself, and those above it hand its result up unchanged.
    return below.empty() ? Reached(c.extent, c.path) : std::move(below.front());
  };
  return synth_concepts<std::monostate, Reached>(space, history.extent(),
                                                 {always_go_on, has_no_child, deepest});
}

// The visitor that looks for the concepts that predict a target.
struct Predicts {
  const ConceptSpace& space;
  double ratio;
  int all;
  const Ext& target;
  ObjectsOfNode objects_of;

  Verdict<std::optional<Condition>> operator()(const Ext& extent, const Nss& path) const {
    const int support = extent.cardinal();
    const int hits = extent.inter(target).cardinal();
    const double measure = conf_gui(all, support, target.cardinal(), hits);
    if (support >= space.supp_min && measure >= ratio) {
      return {condition_of(space.lattice, extent, path, measure, objects_of), false};
    }
    // At best, a concept below this one is as small as it may be and keeps every hit.
    const double at_best = conf_gui(all, space.supp_min, target.cardinal(), hits);
    // A concept of the least size has no smaller one with enough objects. Take 20 objects, 10 of
    // them in the target, supp_min 5 and ratio 0.5: a concept of 10 objects with 3 hits can reach
    // only (60 - 50) / (100 - 50) = 0.2, so the walk stops, while 5 hits could reach 1 and it goes
    // on.
    return {std::nullopt, support > space.supp_min && at_best >= ratio};
  }
};

// Gathers, concept by concept, the hypotheses for each target feature.
class Inducer {
 public:
  Inducer(const ConceptSpace& space, double ratio, const Ext& examples, Node::ViewTest is_target)
      : space_(space),
        lattice_(space.lattice),
        ratio_(ratio),
        all_(examples.cardinal()),
        is_target_(std::move(is_target)) {
    const auto array = ExtentArray::ar_ext_l_from_ext(lattice_, examples);
    Node::fold(lattice_, lattice_.top(), [&](const LatticeNode& n) -> const NodeSet& {
      // Uses the member, as the parameter has been moved from. The supports are counted among the
      // examples, like `all_`, and `try_target` relies on an entry for each target it reaches.
      const ViewState state = is_target_(n.id);
      if (state.holds) supports_[n.id] = array.inter_ar_ext(n.ext).count;
      return state.below_may_hold ? n.sub : Node::nowhere;
    });
  }

  // Whether a concept below this one may predict a target that this one does not.
  bool visit(const Concept& c) {
    double best = 0;
    // `best` rises while the search below runs, so it is read only after the loop.
    const auto test = [&](const LatticeNode& n) { return try_target(c.extent, n, best); };
    for (const auto& [id, measure] : Node::last(lattice_, test, lattice_.top())) {
      insert_hyp(id, c, measure);
    }
    return best >= ratio_;
  }

  Induction result() && {
    Induction induction;
    for (auto& [id, found] : hypotheses_) {
      induction.emplace_back(lattice_[id].f, answers_of(std::move(found)));
    }
    return induction;
  }

 private:
  // Gives the measure of a target that the concept predicts. For one that it does not, `best` rises
  // to what a smaller concept might reach.
  Node::Visit<std::pair<NodeId, double>> try_target(const Ext& extent, const LatticeNode& n,
                                                    double& best) const {
    const ViewState state = is_target_(n.id);
    const NodeSet& below = state.below_may_hold ? n.sub : Node::nowhere;
    // A feature that the reasons may be made of is no target itself, but the nodes below it may
    // be.
    if (!state.holds || space_.view(n.id).holds) return {std::nullopt, below};

    const int support = extent.cardinal();
    const int holders = supports_.at(n.id);
    const int hits = extent.inter(n.ext).cardinal();
    // A feature below has no more hits here than this one, and at least as many holders as hits.
    // This is thus the most it could reach on this same concept.
    const NodeSet& next = conf_gui(all_, support, hits, hits) >= ratio_ ? below : Node::nowhere;
    const double measure = conf_gui(all_, support, holders, hits);
    // Leaves `best` alone, since a smaller concept that predicts the same target would be dropped
    // anyway.
    if (measure >= ratio_) return {std::pair(n.id, measure), next};

    const double at_best = conf_gui(all_, space_.supp_min, holders, hits);
    best = best >= at_best ? best : at_best;
    return {std::nullopt, next};
  }

  void insert_hyp(NodeId target, const Concept& c, double measure) {
    insert_first_concept(hypotheses_[target], c.extent,
                         condition_of(lattice_, c.extent, c.path, measure, &LatticeNode::ext));
  }

  const ConceptSpace& space_;
  const Lattice& lattice_;
  double ratio_;
  int all_;
  Node::ViewTest is_target_;
  std::unordered_map<NodeId, int> supports_;  // of the targets, among the examples
  std::map<NodeId, FirstConcepts<Condition>> hypotheses_;
};

}  // namespace

Condition nec(Lattice& lattice, const History& history, const Ext& target) {
  const Ext query = history.extent();
  // The target may reach outside the query, so only the part inside it is followed.
  const auto [extent, path] = closure(lattice, history, query.inter(target), /*most_spec=*/true);
  return condition_of(lattice, extent, path, 1, counterexamples(query, target));
}

Conditions sufs(Lattice& lattice, const History& history, int supp_min, double ratio,
                const Ext& target) {
  const Ext query = history.extent();
  const Ext wanted = query.inter(target);
  // Without most_spec the path starts empty and gains only steps that narrowed the query. It then
  // begins the path of each concept in the walk below.
  auto [start, path] = closure(lattice, history, wanted, /*most_spec=*/false);
  const ConceptSpace space{
      lattice, both(history.view_test(), frequent_in(lattice, wanted, supp_min, ratio)), supp_min};
  return first_concepts<Condition>(
      space, start, std::move(path),
      Predicts{space, ratio, query.cardinal(), wanted, counterexamples(query, wanted)});
}

Conditions ind(Lattice& lattice, const History& history, int supp_min, double ratio, ObjectId o,
               const Ext& positives) {
  const Node::ViewTest usable = both(history.view_test(), features_of_object(lattice, o));
  // The object is left out, so that it is no evidence for itself.
  const Ext examples = history.extent().diff({o});
  const Ext wanted = examples.inter(positives);
  const ConceptSpace space{lattice, both(usable, frequent_in(lattice, wanted, supp_min, ratio)),
                           supp_min};
  return first_concepts<Condition>(
      space, examples, {}, Predicts{space, ratio, examples.cardinal(), wanted, &LatticeNode::ext});
}

Induction inds(Lattice& lattice, const History& history, int supp_min, double ratio, ObjectId o,
               const Prop& targets) {
  const Node::ViewTest usable = both(history.view_test(), features_of_object(lattice, o));
  const Ext examples = history.extent().diff({o});
  // There are many targets here, so the features are held against all the examples instead of one
  // set of positives.
  const ConceptSpace space{lattice, both(usable, frequent_in(lattice, examples, supp_min, ratio)),
                           supp_min};
  const Node::View shown_targets = Node::inter_view(lattice, *lattice.features_view, targets);
  // The test refers to `shown_targets`, which must therefore live as long as the inducer.
  Inducer inducer(space, ratio, examples,
                  [&](NodeId id) { return Node::pred_of_view(*shown_targets, id); });
  fold_concepts(space, examples, [&](const Concept& c) { return inducer.visit(c); });
  return std::move(inducer).result();
}

}  // namespace velkaro::Mining
