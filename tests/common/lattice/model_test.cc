// Random operations on the lattice, held against a model that knows nothing but entailment.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/contract/source.h"
#include "common/lattice/axioms.h"
#include "common/lattice/objects.h"
#include "common/lattice/persistence.h"
#include "common/lattice/placement.h"
#include "common/lattice/prop.h"
#include "common/lattice/rules.h"
#include "common/lattice/traversals.h"
#include "common/lattice/views.h"
#include "tests/support/random_features.h"

namespace velkaro {
namespace {

const Feat& feat = Gneb::feat();

// Equivalent features entail each other and so are not strictly below one another.
bool strictly_below(const Feature& f, const Feature& g) {
  return feat.entails(f, g) && !feat.entails(g, f);
}

// Tells whether an object described by d belongs to the extent of g. A value matches only an equal
// feature, while any other g matches whatever entails it. The top feature holds even for an empty
// description.
bool has(const Descr& d, const Feature& g) {
  return std::ranges::any_of(
             d, [&](const Feature& f) { return feat.isvalue(g) ? f == g : feat.entails(f, g); }) ||
         g == feat.top();
}

// Holds the feature itself where the lattice's Leaf holds a node reference, so that the model can
// evaluate a query without the lattice.
struct ModelLeaf {
  Leaf::Kind kind;
  Feature f;
};
using ModelProp = Boolean<ModelLeaf>;

bool holds(const ModelProp& p, const auto& leaf_holds) {
  return p.fold(true, false, std::logical_not(), std::logical_and(), std::logical_or(), leaf_holds);
}

// The kind of a leaf plays no part for objects; it matters only in selects_feature.
bool selects_object(const ModelProp& query, const Descr& d) {
  return holds(query, [&](const ModelLeaf& leaf) { return has(d, leaf.f); });
}

// Selects f by its relation to each leaf: equivalent needs entailment both ways, below means
// strictly more specific, and the remaining kind strictly more general.
bool selects_feature(const ModelProp& view, const Feature& f) {
  return holds(view, [&](const ModelLeaf& leaf) {
    if (leaf.kind == Leaf::equivalent) return feat.entails(f, leaf.f) && feat.entails(leaf.f, f);
    return leaf.kind == Leaf::below ? strictly_below(f, leaf.f) : strictly_below(leaf.f, f);
  });
}

// Applies each random step to the lattice and mirrors it in objects_, rules_ and views_. The
// expected updates, links, extents and views are worked out from those mirrors by entailment and
// then compared with the lattice, so an operation that changes one side must change the other too.
class LatticeModel : public testing::TestWithParam<unsigned> {
 protected:
  // The bounds are cumulative percentages: below 25 adds, 25 to 34 moves, 35 to 41 removes, and
  // only 98 and 99 save and load. With no objects the step always adds one, because moving and
  // removing need an object to pick.
  void step() {
    const std::size_t dice = random_.below(100);
    if (dice < 25 || objects_.empty()) return add_object();
    if (dice < 35) return move_object();
    if (dice < 42) return remove_object();
    if (dice < 65) return toggle(Node::of_formula(*lattice_, random_.typed()));
    if (dice < 77) return declare_axiom();
    if (dice < 87) return free_node();
    if (dice < 92) return change_rules();
    if (dice < 98) return compute_view();
    save_and_load();
  }

  void check_everything() {
    check_links();
    check_extents();
    check_views();
  }

 private:
  // on_enter must be set, as fired reads it without a check; on_leave may be empty.
  struct ModelRule {
    ModelProp query;
    std::optional<Update> on_enter;
    std::optional<Update> on_leave;
  };

  Descr some_descr() {
    Descr d;
    for (std::size_t n = random_.below(4); n > 0; --n) {
      if (random_.below(300) == 0) {
        d.push_back(random_.long_value());
      } else {
        d.push_back(random_.below(6) == 0 ? random_.typed() : random_.value());
      }
    }
    return d;
  }

  // Needs at least one object, which step ensures.
  ObjectId some_object() {
    return std::next(objects_.begin(), static_cast<int>(random_.below(objects_.size())))->first;
  }

  NodeList nodes() const { return Node::reachable(*lattice_, NodeList{top_node}, Node::sub); }

  // Three of the six draws, 0, 4 and 5, end in a leaf, and depth 0 always does.
  ModelProp some_prop(int depth) {
    switch (depth == 0 ? 0 : random_.below(6)) {
      case 1:
        return ModelProp::Not(some_prop(depth - 1));
      case 2:
        return ModelProp::And(some_prop(depth - 1), some_prop(depth - 1));
      case 3:
        return ModelProp::Or(some_prop(depth - 1), some_prop(depth - 1));
      default:
        // Not on a value: its node is deliberately blind to equivalent values.
        const Feature& f = (*lattice_)[random_.one_of(nodes())].f;
        if (feat.isvalue(f)) return some_prop(depth);
        return ModelProp({static_cast<Leaf::Kind>(random_.below(3)), f});
    }
  }

  // Turns the model's proposition into one on nodes, looking up the node of each feature by its
  // formula.
  Prop real(const ModelProp& p) {
    return p.map([&](const ModelLeaf& leaf) {
      return Leaf{leaf.kind, lattice_->ref(Node::of_formula(*lattice_, leaf.f))};
    });
  }

  // Lists the updates that a change of description must trigger. A null before means that the
  // object is new, and a null after that it is removed. All leave updates precede all enter
  // updates, each group with the newest rule first. An object that moves from rule 1 to rule 2
  // thus gives the leave update of 1, if it has one, and then the enter update of 2.
  Updates fired(ObjectId o, const Descr* before, const Descr* after) const {
    Updates leave;
    Updates enter;
    for (const ModelRule& rule : rules_) {
      const bool was_in = before != nullptr && selects_object(rule.query, *before);
      const bool is_in = after != nullptr && selects_object(rule.query, *after);
      if (was_in && !is_in && rule.on_leave) leave.push_back(Source::oid_update(o, *rule.on_leave));
      if (is_in && !was_in) enter.push_back(Source::oid_update(o, *rule.on_enter));
    }
    leave.insert(leave.end(), enter.begin(), enter.end());
    return leave;
  }

  // Every implied feature has a node by now, and every feature of the description is shown.
  void check_placed(const Descr& d) {
    for (const auto& [flag, f] : lattice_->log.features_descr(d)) {
      ASSERT_FALSE(Node::alloc(*lattice_, f).is_new) << text_of(f);
    }
    for (const Feature& f : d)
      ASSERT_TRUE(Node::is_shown(*lattice_, Node::of_formula(*lattice_, f)));
  }

  void add_object() {
    const ObjectId o = Oid::alloc();
    const Descr& d = objects_[o] = some_descr();
    ASSERT_EQ(Node::add_obj(*lattice_, o, d), fired(o, nullptr, &d));
    check_placed(d);
  }

  void move_object() {
    const ObjectId o = some_object();
    Descr d = some_descr();
    // Carries over one old feature when there is one, so that the old and new descriptions
    // overlap.
    if (!objects_[o].empty()) d.push_back(random_.one_of(objects_[o]));
    // objects_ must still hold the old description here, because fired compares the two; it is
    // replaced only afterwards.
    ASSERT_EQ(Node::move_obj(*lattice_, o, d), fired(o, &objects_[o], &d));
    check_placed(objects_[o] = d);
  }

  void remove_object() {
    const ObjectId o = some_object();
    ASSERT_EQ(Node::remove_obj(*lattice_, o), fired(o, &objects_[o], nullptr));
    objects_.erase(o);
  }

  void toggle(NodeId id) {
    (Node::is_shown(*lattice_, id) ? Node::del_features : Node::add_features)(*lattice_, id);
  }

  void declare_axiom() {
    const Feature premise = feature(random_.term());
    Node::axiom(*lattice_, premise, random_.below(5) == 0 ? feat.top() : feature(random_.term()));
  }

  void free_node() {
    const NodeId id = random_.one_of(nodes());
    const NodeRef ref = lattice_->ref(id);
    const auto watches = [&](const auto& rule) { return Node::mentions(rule->query, ref); };
    // Worked out before the node is freed. The top, nodes with a positive obj and nodes mentioned
    // by a rule must survive; all others must vanish from the reachable nodes.
    const bool stays =
        id == top_node || (*lattice_)[id].obj > 0 || std::ranges::any_of(lattice_->rules, watches);
    Node::free(*lattice_, id);
    ASSERT_EQ(std::ranges::count(nodes(), id), stays ? 1 : 0);
    // A freed node no longer follows the lattice, and neither can a view of it.
    std::erase_if(views_, [&](const auto& v) { return Node::mentions(v.second->prop, ref); });
  }

  void change_rules() {
    // Both lists keep the newest rule first, so dropping the last of each removes the same rule.
    // At most four rules exist at a time.
    if (rules_.size() > 3) {
      Node::del_rule(*lattice_, *lattice_->rules.back());
      rules_.pop_back();
    }
    // A number of its own for each rule keeps the updates of different rules distinguishable in
    // the comparison with fired.
    const Tokens label = {Token::Int{++rules_made_}};
    ModelRule rule{some_prop(2), update::Move_obj{Oid::none, label}, std::nullopt};
    if (random_.below(2) == 0) rule.on_leave = update::Move_intr_obj{Oid::none, label};
    Node::add_rule(*lattice_, real(rule.query), rule.on_enter, rule.on_leave);
    rules_.insert(rules_.begin(), rule);
  }

  void compute_view() {
    if (views_.size() > 3) views_.erase(views_.begin());
    const ModelProp view = some_prop(2);
    // The view is kept, not just checked once, so later steps test that it follows the changing
    // lattice.
    views_.emplace_back(view, Node::get_view(*lattice_, real(view)));
  }

  void save_and_load() {
    Writer saved;
    Node::save(*lattice_, saved);
    // The views were computed on the old lattice, so they are dropped before it is replaced.
    views_.clear();
    Node::init(feat).install();
    Reader in(saved.payload());
    lattice_ = Node::load(feat, in).install();
    Writer again;
    Node::save(*lattice_, again);
    // Equal bytes show that nothing saved was lost in loading. The objects and rules of the model
    // stay, so later steps also test the loaded lattice against them.
    ASSERT_EQ(again.payload(), saved.payload());
  }

  // The super-nodes are the most specific features above, of those that are not values.
  void check_links() {
    const Lattice& lattice = *lattice_;
    const NodeList all = nodes();
    // A linked node that could not be reached from the top would make the counts differ.
    ASSERT_EQ(all.size(), std::ranges::count(lattice.nodes, true, &LatticeNode::linked));
    std::map<NodeId, NodeSet> above;
    for (const NodeId n : all) {
      for (const NodeId m : all) {
        if (n == m || feat.isvalue(lattice[m].f)) continue;
        if (feat.entails(lattice[n].f, lattice[m].f)) above[n].add(m);
      }
    }
    std::map<NodeId, NodeSet> subs;
    for (const NodeId n : all) {
      NodeSet sups = above[n];
      // Removes what is already above another node above n. If D is below B and C, and both are
      // below A, then A is subtracted and B and C remain. Looking up above[m] may insert an entry,
      // but a std::map leaves the set being iterated in place.
      for (const NodeId m : above[n]) sups = sups.subtract(above[m]);
      ASSERT_EQ(features_of(lattice[n].sup), features_of(sups)) << text_of(lattice[n].f);
      // The expected sub-nodes are the same links turned around, so both directions are held to
      // one result.
      for (const NodeId s : sups) subs[s].add(n);
    }
    for (const NodeId n : all) {
      ASSERT_EQ(features_of(lattice[n].sub), features_of(subs[n])) << text_of(lattice[n].f);
    }
  }

  Features features_of(const NodeSet& set) const {
    Features features;
    for (const NodeId id : set) features.push_back((*lattice_)[id].f);
    return features;
  }

  Ext objects_where(const auto& test) const {
    Ext found;
    for (const auto& [o, d] : objects_) {
      if (test(d)) found.add(o);
    }
    return found;
  }

  void check_extents() {
    for (const NodeId id : nodes()) {
      const LatticeNode& n = (*lattice_)[id];
      ASSERT_EQ(n.ext, objects_where([&](const Descr& d) { return has(d, n.f); })) << text_of(n.f);
    }
    for (std::size_t i = 0; i < rules_.size(); ++i) {
      // Index i names the same rule on both sides, as both lists have the newest first.
      ASSERT_EQ(Node::prop_extent(*lattice_, lattice_->rules[i]->query),
                objects_where([&](const Descr& d) { return selects_object(rules_[i].query, d); }));
    }
  }

  void check_views() {
    for (const NodeId id : nodes()) {
      const LatticeNode& n = (*lattice_)[id];
      for (const auto& [model, view] : views_) {
        ASSERT_EQ(Node::pred_of_view(*view, id).holds, selects_feature(model, n.f)) << text_of(n.f);
      }
      // The text file relies on this hint to find every shown feature.
      const ViewState shown = Node::pred_of_view(*lattice_->features_view, id);
      // A node that holds, or may have a match below it, obliges each of its super-nodes to
      // announce one. Otherwise a walk down from the top could stop too early.
      for (const NodeId s : shown.holds || shown.below_may_hold ? n.sup : Node::nowhere) {
        ASSERT_TRUE(Node::pred_of_view(*lattice_->features_view, s).below_may_hold);
      }
    }
  }

  RandomFeatures random_{GetParam()};
  std::unique_ptr<Lattice> lattice_ = Node::init(feat).install();
  std::map<ObjectId, Descr> objects_;
  std::vector<ModelRule> rules_;  // the newest first
  // Declared after lattice_, so the views are destroyed before it.
  std::vector<std::pair<ModelProp, Node::View>> views_;
  int rules_made_ = 0;
};

TEST_P(LatticeModel, AgreesWithEntailment) {
  for (int steps = 1; steps <= 400; ++steps) {
    SCOPED_TRACE("step " + std::to_string(steps));
    // A fatal assertion leaves only the function it stands in, so the wrapper is needed to end the
    // test at the first failing step.
    ASSERT_NO_FATAL_FAILURE(step());
    if (steps % 10 == 0) {
      ASSERT_NO_FATAL_FAILURE(check_everything());
    }
  }
}

// The end of the range is excluded, so the seeds are 1 to 16, each with 400 steps and 40 full
// checks.
INSTANTIATE_TEST_SUITE_P(Seeds, LatticeModel, testing::Range(1U, 17U));

}  // namespace
}  // namespace velkaro
