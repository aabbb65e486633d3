/*
 * Lists concepts as items that own their data. One listing covers the working query and joins the
 * lists of the children behind their parent; the other leaves one object out and collects the
 * concepts in the order of the walk, then reverses them.
 */
#include "common/mining/concepts.h"

#include <iterator>
#include <list>
#include <variant>

#include "common/mining/concept_walks.h"

namespace velkaro::Mining {
namespace {

ConceptItem item_of(const Lattice& lattice, const Concept& c) {
  // The walk lends its concept for one call only, so the item copies what it keeps.
  Ext extent = c.extent;
  Descr descr = int_of_nss(lattice, c.path);
  Ext locals = c.locals;
  return {std::move(extent), std::move(descr), std::move(locals)};
}

}  // namespace

std::vector<ConceptItem> concepts(Lattice& lattice, const History& history, int supp_min) {
  using Items = std::list<ConceptItem>;
  const auto gather = [&](const Concept& c, std::monostate, std::vector<Items> of_children) {
    Items items = {item_of(lattice, c)};
    // Splicing relinks the items without copying them. A concept that is met again adds an empty
    // list: if B and C below A both lead to D, the result is A, B, D, C.
    for (Items& more : of_children) items.splice(items.end(), more);
    return items;
  };
  Items items = synth_concepts<std::monostate, Items>(
      {lattice, history.view_test(), supp_min}, history.extent(),
      {.visit = always_go_on,
       .wants_more = [](const auto&...) { return true; },
       .combine = gather});
  return {std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())};
}

std::vector<ConceptItem> assocs(Lattice& lattice, const History& history, int supp_min,
                                ObjectId o) {
  const ConceptSpace space{lattice, both(history.view_test(), features_of_object(lattice, o)),
                           supp_min};
  std::vector<ConceptItem> items;
  fold_concepts(space, history.extent().diff({o}), [&](const Concept& c) {
    items.push_back(item_of(lattice, c));
    return true;
  });
  // The starting set, which is visited first, thus comes last.
  std::ranges::reverse(items);
  return items;
}

}  // namespace velkaro::Mining
