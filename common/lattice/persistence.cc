#include "common/lattice/persistence.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <span>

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

// A walk down from the top that comes to a node only after all the nodes above it never gets into a
// cycle, so it must come by every node.
void check_for_cycles(const Lattice& lattice) {
  std::vector<std::size_t> above(lattice.nodes.size());  // the links down to a node still to walk
  for (const LatticeNode& n : lattice.nodes) above[n.id] = n.sup.cardinal();
  std::vector<NodeId> reached = {top_node};
  std::size_t unvisited = std::ranges::count(lattice.nodes, true, &LatticeNode::linked);
  while (!reached.empty()) {
    const NodeId id = reached.back();
    reached.pop_back();
    --unvisited;
    for (const NodeId s : lattice[id].sub) {
      if (--above[s] == 0) reached.push_back(s);
    }
  }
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

// The objects filed on each node, that is whose descriptions hold that very node, in increasing
// order. It takes an identifier for each filing and a position for each node.
class FiledObjects {
 public:
  explicit FiledObjects(const Lattice& lattice) : start_(lattice.nodes.size() + 1) {
    for (const LatticeNode& n : lattice.nodes) start_[n.id + 1] = static_cast<std::size_t>(n.obj);
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    objects_.resize(start_.back());
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (const Ext::Run run : lattice.top().ext.runs()) {
      for (ObjectId o = run.low; o <= run.high; ++o) {
        for (const NodeId id : lattice.obj_nodes.at(o)) objects_[next[id]++] = o;
      }
    }
  }

  std::span<const ObjectId> on(NodeId id) const {
    return std::span(objects_).subspan(start_[id], start_[id + 1] - start_[id]);
  }

 private:
  std::vector<std::size_t> start_;  // those of node i start at start_[i]
  std::vector<ObjectId> objects_;
};

// Sorted runs, made into those of a set: the runs that touch or overlap become one.
void join_runs(std::vector<Ext::Run>& runs) {
  if (runs.empty()) return;
  auto last = runs.begin();
  for (const Ext::Run run : std::span(runs).subspan(1)) {
    if (run.low - 1 <= last->high) {
      last->high = std::max(last->high, run.high);
    } else {
      *++last = run;
    }
  }
  runs.erase(last + 1, runs.end());
}

// What an extent must hold is the union of its parts: the objects filed on its node and the extents
// of the nodes below it. A node is checked by object, with marks, which is the quicker way, unless
// its extents hold many times more objects than runs; then it is checked by run. So the check grows
// with the runs of the extents, as the file does, and not with their cardinals. Its marks are sized
// by the objects there are.
class ExtentCheck {
 public:
  explicit ExtentCheck(const Lattice& lattice)
      : lattice_(lattice), filed_(lattice), cardinals_(lattice.nodes.size()) {
    std::ranges::transform(lattice.nodes, cardinals_.begin(), [](const LatticeNode& n) {
      return static_cast<std::size_t>(n.ext.cardinal());
    });
    // Marks by identifier, unless the identifiers are far more than the objects.
    const Ext& objects = lattice.top().ext;
    const std::size_t highest = objects.is_empty() ? 0 : objects.runs().back().high;
    if (highest <= 2 * cardinals_[top_node]) marks_.resize(highest + 1);
  }

  // The union of a node's parts, which the check compares with its extent.
  Ext parts(const LatticeNode& n) const {
    const std::span<const ObjectId> filed = filed_.on(n.id);
    return Ext::union_r(n.sub, [&](NodeId s) -> const Ext& { return lattice_[s].ext; })
        .union_(Ext::of_list({filed.begin(), filed.end()}));
  }

  bool holds_its_parts(const LatticeNode& n) {
    // Most nodes have one part, which their extent must equal.
    if (filed_.on(n.id).empty() && n.sub.cardinal() == 1) {
      return n.ext == lattice_[*n.sub.begin()].ext;
    }
    if (n.sub.is_empty()) return by_run(n);
    std::size_t runs = n.ext.runs().size() + filed_.on(n.id).size();
    bool marked = fits_marks(n.ext);
    for (const NodeId s : n.sub) {
      runs += lattice_[s].ext.runs().size();
      marked = marked && fits_marks(lattice_[s].ext);
    }
    constexpr std::size_t objects_per_run = 8;
    const bool scattered = marked && steps_by_object(n) <= objects_per_run * runs;
    return scattered ? by_object(n) : by_run(n);
  }

 private:
  // Whether the marks have room for every object of the set. A damaged file may name others.
  bool fits_marks(const Ext& objects) const {
    return objects.is_empty() || std::cmp_less(objects.runs().back().high, marks_.size());
  }

  std::size_t steps_by_object(const LatticeNode& n) const {
    std::size_t steps = cardinals_[n.id] + filed_.on(n.id).size();
    for (const NodeId s : n.sub) steps += cardinals_[s];
    return steps;
  }

  // The node's turn marks its objects, and the turn after those found among its parts, so that each
  // is counted once.
  bool by_object(const LatticeNode& n) {
    turn_ += 2;
    n.ext.iter([&](ObjectId o) { marks_[o] = turn_; });
    int found = 0;
    bool within = true;
    const auto find = [&](ObjectId o) {
      within = within && marks_[o] >= turn_;
      if (marks_[o] == turn_) ++found;
      marks_[o] = turn_ + 1;
    };
    std::ranges::for_each(filed_.on(n.id), find);
    for (const NodeId s : n.sub) lattice_[s].ext.iter(find);
    return within && std::cmp_equal(found, cardinals_[n.id]);
  }

  bool by_run(const LatticeNode& n) {
    runs_.clear();
    std::ranges::transform(filed_.on(n.id), std::back_inserter(runs_),
                           [](ObjectId o) { return Ext::Run{o, o}; });
    for (const NodeId s : n.sub) {
      std::ranges::copy(lattice_[s].ext.runs(), std::back_inserter(runs_));
    }
    if (!n.sub.is_empty()) std::ranges::sort(runs_);
    join_runs(runs_);
    return runs_ == n.ext.runs();
  }

  const Lattice& lattice_;
  const FiledObjects filed_;
  std::vector<std::size_t> cardinals_;  // by node
  std::vector<std::uint32_t> marks_;    // by object
  std::uint32_t turn_ = 0;
  std::vector<Ext::Run> runs_;  // kept from one node to the next
};

// Each linked node below the top holds the objects filed on it and those of the nodes below it, and
// no others: an extent that held more would keep an object where its removal never looks.
void check_extents(const Lattice& lattice) {
  ExtentCheck check(lattice);
  for (const LatticeNode& n : lattice.nodes) {
    if (!n.linked || n.id == top_node || check.holds_its_parts(n)) continue;
    Reader::fail(check.parts(n).subset(n.ext) ? "an extent holds more than the nodes below it"
                                              : "an extent holds less than the nodes below it");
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
