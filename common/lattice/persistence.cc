#include "common/lattice/persistence.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "common/lattice/traversals.h"

namespace velkaro::Node {
namespace {

NodeId load_id(const Lattice& lattice, Reader& in) {
  const auto id = static_cast<NodeId>(in.get_index(max_id(lattice)));
  Reader::check(id != virtual_node, "a reference leads nowhere");
  return id;
}

// Sub-nodes, object counts and the indexes follow from the rest, and are not saved.
void save_nodes(const Lattice& lattice, Writer& out) {
  out.put(lattice.nodes.size() - top_node);
  for (NodeId id = top_node; id < max_id(lattice); ++id) {
    const LatticeNode& n = lattice[id];
    lattice.feat.save(out, n.f);
    out.put(n.linked);
    out.put(n.ext);
    if (n.linked) out.put(n.sup);
  }
}

void load_nodes(Lattice& lattice, Reader& in) {
  const std::size_t count = in.get_count();
  lattice.nodes.pop_back();
  for (NodeId id = top_node; id <= count; ++id) {
    LatticeNode& n = lattice.nodes.emplace_back(id, lattice.feat.load(in));
    n.is_value = lattice.feat.isvalue(n.f);
    n.linked = in.get<bool>();
    n.ext = in.get<Ext>();
    if (n.linked) n.sup = in.get<NodeSet>();
  }
  Reader::check(count > 0 && lattice.top().linked && lattice.top().f == lattice.feat.top(),
                "the lattice has no top");
}

void restore_sub_nodes(Lattice& lattice) {
  for (const LatticeNode& n : lattice.nodes) {
    if (!n.linked) continue;
    Reader::check(n.sup.is_empty() == (n.id == top_node), "a node hangs in the air");
    for (const NodeId s : n.sup) {
      Reader::check(s < max_id(lattice) && lattice[s].linked, "a link leads nowhere");
      lattice[s].sub.add(n.id);
    }
  }
}

// An extent that names an object which the lattice does not hold loses it, so that every extent
// lies within the objects, as the check of the extents after the objects are read needs.
void drop_unknown_objects(Lattice& lattice) {
  const Ext& known = lattice.top().ext;
  for (LatticeNode& n : lattice.nodes) {
    if (n.linked && !n.ext.subset(known)) n.ext = n.ext.inter(known);
  }
}

// A walk in topological order never gets into a cycle, so it must come by every node.
void check_for_cycles(const Lattice& lattice) {
  auto unvisited = std::ranges::count(lattice.nodes, true, &LatticeNode::linked);
  fold_topo(
      lattice, lattice.top(),
      [&](NodeId id) { return static_cast<int>(lattice[id].sup.cardinal()); }, sub, sub,
      [&](const LatticeNode&) { --unvisited; });
  Reader::check(unvisited == 0, "the links form a cycle");
}

void restore_feat_table(Lattice& lattice) {
  lattice.feat_table.reserve(lattice.nodes.size());
  for (const LatticeNode& n : lattice.nodes) {
    if (!n.linked) continue;
    Reader::check(lattice.feat_table.insert(n.f, n.id), "a feature has two nodes");
  }
}

// The objects are those of the top node, in increasing order.
void save_objects(const Lattice& lattice, Writer& out) {
  out.put(lattice.obj_nodes.size());
  for (const ObjectId o : lattice.top().ext.elements()) out.put(lattice.obj_nodes.at(o));
}

void load_objects(Lattice& lattice, Reader& in) {
  const std::size_t count = in.get_count();
  Reader::check(std::cmp_equal(count, lattice.top().ext.cardinal()), "objects are missing");
  lattice.obj_nodes.reserve(count);
  for (const ObjectId o : lattice.top().ext.elements()) {
    NodeList& nodes = lattice.obj_nodes[o];
    nodes.resize(in.get_count());
    for (NodeId& id : nodes) {
      id = load_id(lattice, in);
      Reader::check(lattice[id].linked, "an object holds a freed node");
      ++lattice[id].obj;
    }
  }
}

// Each linked node below the top holds the objects filed on it and those of the nodes below it, and
// no others: an extent that held more would keep an object where its removal never looks. A node's
// turn marks its objects, and the turn after marks those found filed on it or below it, so that
// each is counted once.
void check_extents(const Lattice& lattice) {
  // The objects filed on each node, node after node: those of node i start at start[i].
  std::vector<std::size_t> start(lattice.nodes.size() + 1);
  for (const auto& [o, nodes] : lattice.obj_nodes) {
    for (const NodeId id : nodes) ++start[id + 1];
  }
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<ObjectId> filed(start.back());
  std::vector<std::size_t> placed(start.begin(), start.end() - 1);
  for (const auto& [o, nodes] : lattice.obj_nodes) {
    for (const NodeId id : nodes) filed[placed[id]++] = o;
  }
  int highest = 0;
  for (const Ext::Run run : lattice.top().ext.runs()) highest = std::max(highest, run.high);
  std::vector<std::uint32_t> marks(static_cast<std::size_t>(highest) + 1);
  std::uint32_t turn = 0;
  for (const LatticeNode& n : lattice.nodes) {
    if (!n.linked || n.id == top_node) continue;
    turn += 2;
    n.ext.iter([&](ObjectId o) { marks[o] = turn; });
    int found = 0;
    const auto find = [&](ObjectId o) {
      Reader::check(marks[o] >= turn, "an extent holds less than the nodes below it");
      if (marks[o] == turn) ++found;
      marks[o] = turn + 1;
    };
    std::for_each(filed.begin() + static_cast<std::ptrdiff_t>(start[n.id]),
                  filed.begin() + static_cast<std::ptrdiff_t>(start[n.id + 1]), find);
    for (const NodeId s : n.sub) lattice[s].ext.iter(find);
    Reader::check(found == n.ext.cardinal(), "an extent holds more than the nodes below it");
  }
}

void check_allocator(const Oid::State& allocator, const Ext& objects) {
  Reader::check(allocator.counter >= 0 && allocator.counter <= Oid::max &&
                    std::ranges::all_of(allocator.free_list, [](ObjectId o) { return o > 0; }),
                "an object identifier is out of range");
  Ext handed_out;
  handed_out.cons_interv(allocator.counter, 1);
  const Ext free = Ext::of_list(allocator.free_list);
  Reader::check(std::cmp_equal(free.cardinal(), allocator.free_list.size()) &&
                    free.subset(handed_out) && objects.subset(handed_out.diff(free)),
                "the object identifiers do not add up");
}

void save_shown_features(const Lattice& lattice, Writer& out) {
  for (const ViewState s : lattice.features_view->states) {
    out.put((s.holds ? 1U : 0U) | (s.below_may_hold ? 2U : 0U) | (s.below_may_fail ? 4U : 0U));
  }
}

void load_shown_features(Lattice& lattice, Reader& in) {
  lattice.features_view->states.resize(max_id(lattice));
  for (ViewState& s : lattice.features_view->states) {
    const std::size_t bits = in.get_index(8);
    s = {(bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0};
  }
}

void save_rules(const Lattice& lattice, Writer& out) {
  out.put(lattice.rules.size());
  for (const auto& rule : lattice.rules) {
    save_prop(lattice, rule->query, out);
    out.put(rule->on_enter);
    out.put(rule->on_leave);
  }
}

void load_rules(Lattice& lattice, Reader& in) {
  using Template = std::optional<Update>;
  for (std::size_t count = in.get_count(); count > 0; --count) {
    Prop query = load_prop(lattice, in);
    auto on_enter = in.get<Template>();
    auto on_leave = in.get<Template>();
    lattice.rules.push_back(std::make_shared<const Rule>(
        Rule{std::move(query), std::move(on_enter), std::move(on_leave)}));
  }
}

}  // namespace

void State::ProcessWide::put_in_force() && noexcept {
  Oid::put_in_force(std::move(allocator));
  Term::put_in_force(std::move(terms));
}

std::unique_ptr<Lattice> State::install() && noexcept {
  std::move(process).put_in_force();
  return std::move(lattice);
}

State init(const Feat& feat) { return State{std::make_unique<Lattice>(feat)}; }

void save(const Lattice& lattice, Writer& out) {
  out.put(Oid::save());
  out.put(Term::save());
  save_nodes(lattice, out);
  save_objects(lattice, out);
  save_shown_features(lattice, out);
  save_rules(lattice, out);
}

State load(const Feat& feat, Reader& in) {
  const auto allocator = in.get<Oid::State>();
  auto terms = in.get<Term::State>();
  State state{std::make_unique<Lattice>(feat)};
  Lattice& lattice = *state.lattice;
  load_nodes(lattice, in);
  check_allocator(allocator, lattice.top().ext);
  drop_unknown_objects(lattice);
  restore_sub_nodes(lattice);
  check_for_cycles(lattice);
  load_objects(lattice, in);
  check_extents(lattice);
  load_shown_features(lattice, in);
  load_rules(lattice, in);
  restore_feat_table(lattice);
  lattice.unindexed_below = max_id(lattice);
  Term::Table table = Term::prepare(std::move(terms));
  state.process = {Oid::prepare(allocator), std::move(table)};
  return state;
}

void save_prop(const Lattice& lattice, const Prop& p, Writer& out) {
  p.save(out, [&](const Leaf& leaf) {
    out.put(std::size_t{leaf.kind});
    out.put(lattice.at(leaf.node).id);
  });
}

Prop load_prop(const Lattice& lattice, Reader& in) {
  return Prop::load(in, [&] {
    const auto kind = static_cast<Leaf::Kind>(in.get_index(Leaf::above + 1));
    return Leaf{kind, lattice.ref(load_id(lattice, in))};
  });
}

}  // namespace velkaro::Node
