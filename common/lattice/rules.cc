/*
 * Keeps the list of rules and finds the updates that a change to an object sets off.
 * rules_matching is to be called before the change and again after it, and fire_rules compares the
 * two results by position. The list must therefore stay the same from the first call to the last.
 */
#include "common/lattice/rules.h"

#include "common/contract/source.h"
#include "common/lattice/prop.h"
#include "src/support/undo.h"

namespace velkaro::Node {

std::shared_ptr<const Rule> add_rule(Lattice& lattice, Prop query, std::optional<Update> on_enter,
                                     std::optional<Update> on_leave) {
  check_belongs(lattice, query);
  auto rule = std::make_shared<const Rule>(
      Rule{std::move(query), std::move(on_enter), std::move(on_leave)});
  Undo::make_room(lattice.rules);
  // Undoing erases whichever rule is first, so this step must not stay registered without the
  // insertion; room is made beforehand for that reason.
  Undo::on_undo([&lattice] { lattice.rules.erase(lattice.rules.begin()); });
  lattice.rules.insert(lattice.rules.begin(), rule);
  return rule;
}

void del_rule(Lattice& lattice, const Rule& rule) {
  const auto place = std::ranges::find(lattice.rules, &rule, &std::shared_ptr<const Rule>::get);
  if (place == lattice.rules.end()) return;
  // Holds an index, as the erasure invalidates the iterator, and a share of the rule, so that it
  // comes back at the same address.
  Undo::on_undo([&lattice, at = place - lattice.rules.begin(), kept = *place] {
    lattice.rules.insert(lattice.rules.begin() + at, kept);
  });
  lattice.rules.erase(place);
}

Matches rules_matching(const Lattice& lattice, ObjectId o) {
  Matches matches;
  matches.reserve(lattice.rules.size());
  for (const auto& rule : lattice.rules) matches.push_back(satisfies(lattice, o, rule->query));
  return matches;
}

Updates fire_rules(const Lattice& lattice, ObjectId o, const Matches& before,
                   const Matches& after) {
  Updates updates;
  const auto fire = [&](const Matches& in, const Matches& out,
                        std::optional<Update> Rule::* event) {
    for (std::size_t i = 0; i < lattice.rules.size(); ++i) {
      const std::optional<Update>& pattern = *lattice.rules[i].*event;
      // With before = {1, 0} and after = {0, 1}, the first pass fires on_leave of rule 0 and the
      // second on_enter of rule 1.
      if (in[i] && !out[i] && pattern) updates.push_back(Source::oid_update(o, *pattern));
    }
  };
  fire(before, after, &Rule::on_leave);
  fire(after, before, &Rule::on_enter);
  return updates;
}

}  // namespace velkaro::Node
