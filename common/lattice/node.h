// The values that the lattice is made of. lattice.h tells how they fit together.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/contract/update.h"
#include "common/formula/log.h"
#include "src/sets/cis.h"
#include "src/sets/lset.h"

namespace velkaro {

// An extent: a set of objects.
using Ext = Cis;

// Nodes are numbered in the order of their creation, and a number is never used again.
using NodeId = std::uint32_t;
using NodeList = std::vector<NodeId>;
using NodeSet = LSet<NodeId>;  // the newest node first

inline constexpr NodeId virtual_node = 0;
inline constexpr NodeId top_node = 1;

struct LatticeNode {
  LatticeNode(NodeId node_id, Feature feature) : id(node_id), f(std::move(feature)) {}

  NodeId id;
  int obj = 0;  // how often descriptions hold this very node
  Feature f;
  Ext ext;      // the objects that hold this node or one below it
  NodeSet sup;  // the next more general nodes
  NodeSet sub;  // the next more specific ones

  // The lattice's epoch when all the features that it implies were last found in the table.
  std::uint32_t expanded_in = 0;
  bool is_value = false;
  bool linked = false;  // false once it has been freed
};

// A node, for whatever may outlive the lattice. It cannot dangle: another lattice refuses it.
struct NodeRef {
  std::uint32_t lattice;
  NodeId id;
  bool operator==(const NodeRef&) const = default;
};

struct Leaf {
  // Which features the leaf selects in a view, relative to its node. A query ignores this.
  enum Kind : std::uint8_t { below, equivalent, above };

  Kind kind;
  NodeRef node;
  bool operator==(const Leaf&) const = default;
};

// A proposition. As a query or the condition of a rule it selects objects, as a view features.
using Prop = Boolean<Leaf>;

// Watches a query, and tells what to queue for an object that enters or leaves it.
struct Rule {
  Prop query;
  std::optional<Update> on_enter;
  std::optional<Update> on_leave;
};

// What a view says about one node. The last two flags let a search skip what lies below.
struct ViewState {
  bool holds : 1 = false;
  bool below_may_hold : 1 = false;
  bool below_may_fail : 1 = true;
  bool operator==(const ViewState&) const = default;
};

// A view with its state for every node.
struct ComputedView {
  Prop prop;
  std::vector<ViewState> states;
};

}  // namespace velkaro
