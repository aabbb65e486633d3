/*
 * Turns a user's change into an update that a lattice rule carries as its on_enter, and reads it
 * back from there. Nothing is stored here: add, remove and list all work on lattice.rules, where
 * the rules of wells stand too and have to be told apart.
 */
#include "common/context/user_rules.h"

#include "common/contract/source.h"
#include "common/lattice/rules.h"
#include "common/query/query.h"
#include "src/support/overloaded.h"

namespace velkaro::UserRules {
namespace {

// Oid::none stands in the place of the object, which add fills through Source::oid_update. The
// query is ignored for Rem, so removals that differ only in it give the same template.
Update template_of(const Lattice& lattice, const ChangeKind& change) {
  if (change.what == ChangeKind::Rem) return update::Remove{Oid::none};
  Tokens query = Query::print_exactly(lattice, change.query);
  if (change.what == ChangeKind::Intr) return update::Move_intr_obj{Oid::none, std::move(query)};
  return update::Move_obj{Oid::none, std::move(query)};
}

// Nothing for the rule of a well.
std::optional<ChangeKind> change_of(Lattice& lattice, const Rule& rule) {
  if (!rule.on_enter) return std::nullopt;
  using Result = std::optional<ChangeKind>;
  const auto with_query = [&](ChangeKind::Case what, const Tokens& tokens) -> Result {
    TokenStream stream = Syntax::of_list(tokens);
    return ChangeKind{what, Syntax::expect(Query::parse(lattice, stream), "")};
  };
  return std::visit(
      Overloaded{
          [](const update::Remove&) -> Result { return ChangeKind{ChangeKind::Rem}; },
          [&](const update::Move_intr_obj& u) { return with_query(ChangeKind::Intr, u.change); },
          [&](const update::Move_obj& u) { return with_query(ChangeKind::Extr, u.change); },
          [](const auto&) -> Result { return std::nullopt; }},
      *rule.on_enter);
}

// The change may be given as it was when the rule was made, or as list reads it back, which can
// nest and print differently.
bool does(Lattice& lattice, const Rule& rule, const ChangeKind& change) {
  if (rule.on_enter == template_of(lattice, change)) return true;
  const std::optional<ChangeKind> listed = change_of(lattice, rule);
  return listed && listed->what == change.what && Node::prop_equal(listed->query, change.query);
}

}  // namespace

Updates add(Lattice& lattice, const Prop& query, const ChangeKind& change) {
  const Update on_enter = template_of(lattice, change);
  Node::add_rule(lattice, query, on_enter, std::nullopt);
  // The updates are returned, not queued, so the caller has to push them. A query that holds three
  // objects gives three.
  return Node::map([&](ObjectId o) { return Source::oid_update(o, on_enter); },
                   Node::prop_extent(lattice, query));
}

void remove(Lattice& lattice, const Prop& query, const ChangeKind& change) {
  // Stops at the first match in lattice.rules, so of two equal rules one stays in force until a
  // second call. Without a match nothing changes.
  const auto rule = std::ranges::find_if(lattice.rules, [&](const auto& candidate) {
    return Node::prop_equal(candidate->query, query) && does(lattice, *candidate, change);
  });
  if (rule != lattice.rules.end()) Node::del_rule(lattice, **rule);
}

std::vector<std::pair<Prop, ChangeKind>> list(Lattice& lattice) {
  std::vector<std::pair<Prop, ChangeKind>> rules;
  for (const auto& rule : lattice.rules) {
    // A rule with no on_enter, or with another case such as a well's Update_well, is left out. So
    // a position in the result need not be the position in lattice.rules.
    if (auto change = change_of(lattice, *rule))
      rules.emplace_back(rule->query, std::move(*change));
  }
  return rules;
}

}  // namespace velkaro::UserRules
