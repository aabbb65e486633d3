#include "common/lattice/objects.h"

#include "common/lattice/changes.h"
#include "common/lattice/placement.h"
#include "common/lattice/rules.h"
#include "common/lattice/traversals.h"
#include "common/lattice/views.h"
#include "src/support/profile.h"

namespace velkaro::Node {
namespace {

// Those of Log::features_descr that no node is filed under. Placing the others would change
// nothing, and they are by far the most.
LSet<std::pair<bool, Feature>> missing_features(const Lattice& lattice, const Descr& d) {
  Logic::Flagged<Feature> missing;
  for (const Feature& x : d) {
    const auto id = lattice.feat_table.find(x);
    if (id && lattice[*id].expanded_in == lattice.epoch) continue;
    for (auto& implied : lattice.feat.features(x)) {
      // The top node is there without being filed.
      if (lattice.feat_table.find(implied.second) || implied.second == lattice.top().f) continue;
      missing.push_back(std::move(implied));
    }
  }
  return LSet<std::pair<bool, Feature>>::of_list(std::move(missing));
}

// False if one of them only relabelled an equivalent node, as it will again the next time.
bool place_implied_features(Lattice& lattice, const Descr& d) {
  bool all_filed = true;
  for (const auto& [shown, f] : missing_features(lattice, d)) {
    const Placed placed = alloc(lattice, f);
    if (placed.is_new && shown) add_features(lattice, placed.id);
    all_filed = all_filed && (placed.is_new || lattice.feat_table.find(f));
  }
  return all_filed;
}

NodeList place_description(Lattice& lattice, const Descr& d) {
  const bool expanded = place_implied_features(lattice, d);
  NodeList nodes;
  nodes.reserve(d.size());
  for (const Feature& x : d) {
    const NodeId id = nodes.emplace_back(of_formula(lattice, x));
    if (expanded && lattice.feat_table.find(x)) set_value(lattice[id].expanded_in, lattice.epoch);
  }
  for (const NodeId id : nodes) add_features(lattice, id);
  return nodes;
}

void count_occurrences(Lattice& lattice, const NodeList& nodes, int change) {
  for (const NodeId id : nodes) set_value(lattice[id].obj, lattice[id].obj + change);
}

// The nodes whose extents hold an object with this description.
NodeList holders(const Lattice& lattice, const NodeList& nodes) {
  return nodes.empty() ? NodeList{top_node} : reachable(lattice, nodes, sup);
}

void connect_obj(Lattice& lattice, ObjectId o, NodeList nodes) {
  count_occurrences(lattice, nodes, +1);
  for (const NodeId id : holders(lattice, nodes)) ext_add(lattice[id].ext, o);
  if (!lattice.obj_nodes.contains(o)) Undo::on_undo([&lattice, o] { lattice.obj_nodes.erase(o); });
  lattice.obj_nodes[o] = std::move(nodes);
}

// The nodes are those of the object's entry, which goes last.
void disconnect_obj(Lattice& lattice, ObjectId o, const NodeList& nodes) {
  count_occurrences(lattice, nodes, -1);
  for (const NodeId id : holders(lattice, nodes)) ext_remove(lattice[id].ext, o);
  Undo::erase(lattice.obj_nodes, o);
}

NodeList only_in(NodeList nodes, const NodeList& others) {
  const auto in_others = NodeSet::of_list(others);
  std::erase_if(nodes, [&](NodeId id) { return in_others.mem(id); });
  return nodes;
}

// Touches only the extents that change: a tag leaves dozens of large ones as they are.
void reconnect_obj(Lattice& lattice, ObjectId o, NodeList nodes) {
  NodeList& current = lattice.obj_nodes.at(o);
  if (const NodeList lost = only_in(current, nodes); !lost.empty()) {
    for (const NodeId id : only_in(holders(lattice, lost), holders(lattice, nodes))) {
      ext_remove(lattice[id].ext, o);
    }
  }
  for (const NodeId id : holders(lattice, only_in(nodes, current))) ext_add(lattice[id].ext, o);
  count_occurrences(lattice, current, -1);
  count_occurrences(lattice, nodes, +1);
  Undo::replace(current, std::move(nodes));
}

}  // namespace

const NodeList& get_obj(const Lattice& lattice, ObjectId o) {
  const auto entry = lattice.obj_nodes.find(o);
  if (entry == lattice.obj_nodes.end()) throw Invalid_obj(o);
  return entry->second;
}

Updates add_obj(Lattice& lattice, ObjectId o, const Descr& d) {
  NodeList nodes = place_description(lattice, d);
  Common::prof<"Node.connect_obj">([&] { connect_obj(lattice, o, std::move(nodes)); });
  return fire_rules(lattice, o, no_rules_matching(lattice), rules_matching(lattice, o));
}

Updates move_obj(Lattice& lattice, ObjectId o, const Descr& d) {
  get_obj(lattice, o);
  const Matches before = rules_matching(lattice, o);
  NodeList nodes = place_description(lattice, d);
  Common::prof<"Node.connect_obj">([&] { reconnect_obj(lattice, o, std::move(nodes)); });
  return fire_rules(lattice, o, before, rules_matching(lattice, o));
}

Updates remove_obj(Lattice& lattice, ObjectId o) {
  const NodeList& nodes = get_obj(lattice, o);
  Updates leave = fire_rules(lattice, o, rules_matching(lattice, o), no_rules_matching(lattice));
  disconnect_obj(lattice, o, nodes);
  Oid::free(o);
  return leave;
}

}  // namespace velkaro::Node
