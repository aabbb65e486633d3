/*
 * Folds the nodes of a navigation path into descriptions, in three independent ways. int_of_nss
 * builds one conjunction step by step, eqs_of_nss builds groups of interchangeable features, and
 * max_of_nss flattens the path and searches for the shortest conjunctions that keep a given number
 * of objects. A path stores its last step first, so both folds walk it in reverse, from the oldest
 * step on. The search goes breadth first over items sorted beforehand: each layer of attempts has
 * one feature more than the layer before.
 */
#include "common/mining/paths.h"

#include <algorithm>
#include <ranges>

namespace velkaro::Mining {
namespace {

Features features_of(const Lattice& lattice, const NodeList& nodes) {
  Features features;
  for (const NodeId id : nodes) features.push_back(lattice[id].f);
  return features;
}

struct Item {
  Support kept;
  Feature feature;
  std::ptrdiff_t entailed;  // among the items: the more of them, the more specific it is
};

// A conjunction of items, which only those from `next` on may still join.
struct Attempt {
  Ext kept;
  Descr features;
  std::size_t next;
};

// One feature if the logic has one for the conjunction, which it has not across attributes.
Formula conjunction(const Log& log, const Descr& features) {
  try {
    return log.conj({features.begin(), features.end()});
  } catch (const NotFound&) {
    return Log::of_descr(features);
  }
}

std::vector<Formula> successes(const Log& log, const std::vector<Attempt>& layer, int target) {
  std::vector<Descr> kept;
  std::vector<Formula> formulas;
  for (const Attempt& attempt : layer) {
    const auto entails = [&](const Feature& f) { return log.entails_descr(attempt.features, f); };
    const auto entails_all = [&](const Descr& d) { return std::ranges::all_of(d, entails); };
    // Only the size is compared, not the set. With objects {1,2,3} and target 2, attempts that
    // keep {1,2} and {2,3} both succeed, unless the later entails the earlier.
    if (attempt.kept.cardinal() != target || std::ranges::any_of(kept, entails_all)) continue;
    kept.push_back(attempt.features);
    formulas.push_back(conjunction(log, attempt.features));
  }
  return formulas;
}

std::vector<Formula> max_of_int_loop(const Log& log, const std::vector<Item>& items, int target,
                                     std::vector<Attempt> layer) {
  while (!layer.empty()) {
    // Returning at the first layer with a success is what makes the conjunctions the shortest
    // ones.
    if (auto found = successes(log, layer, target); !found.empty()) return found;
    // The exchange empties `layer` for the longer attempts, while the old ones stay alive for the
    // loop.
    for (const Attempt& attempt : std::exchange(layer, {})) {
      // Starting at `next` tries each combination in one order only: items 0 and 2 meet as 0 then
      // 2, never as 2 then 0.
      for (std::size_t i = attempt.next; i < items.size(); ++i) {
        Ext kept = attempt.kept.inter(items[i].kept.objects);
        // Further items can only remove objects, so an attempt below the target cannot recover. An
        // item that removes nothing would only lengthen the conjunction.
        if (kept.cardinal() < target || kept == attempt.kept) continue;
        layer.push_back({std::move(kept), attempt.features, i + 1});
        layer.back().features.push_back(items[i].feature);
      }
    }
  }
  return {};
}

}  // namespace

Descr refine_int(const Lattice& lattice, Descr d, const NodeList& nodes) {
  return lattice.log.weak_conj_descr(std::move(d), features_of(lattice, nodes));
}

Descr int_of_nss(const Lattice& lattice, const Nss& path) {
  Descr d;
  for (const NodeList& step : std::views::reverse(path)) {
    d = refine_int(lattice, std::move(d), step);
  }
  return d;
}

Eqs refine_eqs(const Lattice& lattice, Eqs eqs, std::vector<std::pair<Ext, NodeId>> step) {
  for (std::size_t i = eqs.size(); i-- > 0;) {
    const Ext& older = eqs[i].objects;
    const auto is_inside = [&](const auto& item) { return item.first.subset(older); };
    // A group inside an older one would have replaced it, so in lists built here this return never
    // follows an erasure: the nodes left by one all lie inside the erased group.
    if (std::ranges::any_of(step, [&](const auto& item) { return item.first == older; })) {
      return eqs;
    }
    if (std::ranges::any_of(step, is_inside)) {
      // With an older group {1,2,3} and nodes keeping {1,2} and {4}, the second node is dropped
      // and the new group is {1,2}. This must precede the erasure of the group, as `is_inside`
      // refers to it.
      std::erase_if(step, std::not_fn(is_inside));
      eqs.erase(eqs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // The filter above leaves at least one node, so only a step that came empty ends here.
  if (step.empty()) return eqs;

  Equivalents group{Ext::union_r(step, &std::pair<Ext, NodeId>::first), {}};
  for (const auto& [objects, id] : step) group.features.push_back(lattice[id].f);
  eqs.insert(eqs.begin(), std::move(group));
  return eqs;
}

std::vector<Features> eqs_of_nss(const Lattice& lattice, const ObjectsOfNode& objects_of,
                                 const Nss& path) {
  Eqs eqs;
  for (const NodeList& nodes : std::views::reverse(path)) {
    std::vector<std::pair<Ext, NodeId>> step;
    for (const NodeId id : nodes) step.emplace_back(objects_of(lattice[id]), id);
    eqs = refine_eqs(lattice, std::move(eqs), std::move(step));
  }
  std::vector<Features> groups;
  for (Equivalents& group : eqs) groups.push_back(std::move(group.features));
  return groups;
}

std::vector<Formula> max_of_int(const Lattice& lattice, const ExtentArray& objects, int target,
                                const NodeList& nodes) {
  std::vector<Item> items;
  for (const NodeId id : nodes) {
    const LatticeNode& n = lattice[id];
    const auto is_entailed = [&](NodeId g) { return lattice.feat.entails(n.f, lattice[g].f); };
    Support kept = objects.inter_ar_ext(n.ext);
    Feature feature = n.f;
    const std::ptrdiff_t entailed = std::ranges::count_if(nodes, is_entailed);
    items.push_back({std::move(kept), std::move(feature), entailed});
  }
  // Fewest kept objects first, then most entailed: (count 3, entailed 2), (3, 5), (1, 1) become
  // (1, 1), (3, 5), (3, 2).
  std::ranges::stable_sort(items, {},
                           [](const Item& x) { return std::pair(x.kept.count, -x.entailed); });
  return max_of_int_loop(lattice.log, items, target, {{objects.objects(), {}, 0}});
}

std::vector<Formula> max_of_nss(const Lattice& lattice, const ExtentArray& objects, int target,
                                const Nss& path) {
  // A node of two steps is listed twice; joined to a conjunction that has it already, it removes
  // nothing and is skipped.
  NodeList nodes;
  for (const NodeList& step : path) nodes.insert(nodes.end(), step.begin(), step.end());
  return max_of_int(lattice, objects, target, nodes);
}

}  // namespace velkaro::Mining
