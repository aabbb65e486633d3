/*
 * Keeps a table of sources and user statements beside the lattice, and hands the lattice a whole
 * new description whenever an object changes. Changes from the source join its answer to the
 * stored extrinsic part, while a user's move edits the description read back from the lattice.
 * Saving and loading walk the top node's extent and must treat the same fields in the same order.
 */
#include "common/query/object.h"

#include "common/lattice/changes.h"
#include "common/lattice/objects.h"

namespace velkaro {
namespace {

void require_valid(ObjectId o, int code) { require(Oid::valid(o), "common/object", code); }

}  // namespace

Object::Object(State state)
    : lattice_(std::move(state.lattice.lattice)), entries_(std::move(state.entries)) {}

// The entries are those of the lattice's objects, in increasing order.
void Object::save(Writer& out, SharedInstances<Source>& sources) const {
  Node::save(*lattice_, out);
  for (const ObjectId o : lattice_->top().ext.elements()) {
    const auto& [part, extr] = entry(o);
    sources.save(out, part ? part->source : nullptr);
    if (part) out.put(part->ref);
    lattice_->log.save(out, extr);
  }
}

Object::State Object::load(const Feat& feat, Reader& in, SharedInstances<Source>& sources) {
  State state{Node::load(feat, in), {}};
  const Lattice& lattice = *state.lattice.lattice;
  state.entries.reserve(lattice.obj_nodes.size());
  for (const ObjectId o : lattice.top().ext.elements()) {
    Entry& loaded = state.entries[o];
    if (auto source = sources.load(in)) {
      // save writes a reference only after a source that is not null, so reading one in the other
      // case would eat into the extrinsic part.
      auto ref = in.get<std::string>();
      loaded.source = {std::move(source), std::move(ref)};
    }
    loaded.extr = lattice.log.load_descr(in);
  }
  return state;
}

const Object::Entry& Object::entry(ObjectId o) const {
  const auto found = entries_.find(o);
  if (found == entries_.end()) throw NotFound("Unknown object: " + std::to_string(o));
  return found->second;
}

const std::optional<SourceRef>& Object::get_source_ref(ObjectId o) const {
  require_valid(o, 51);
  return entry(o).source;
}

Tokens Object::get_content(ObjectId o) const {
  const std::optional<SourceRef>& part = get_source_ref(o);
  return part ? part->source->content(part->ref) : Tokens();
}

Descr Object::get_descr(ObjectId o) const {
  require_valid(o, 72);
  Descr d;
  for (const NodeId id : Node::get_obj(*lattice_, o)) d.push_back(lattice()[id].f);
  return d;
}

Descr Object::make_descr(ObjectId o, Descr intrinsic) const {
  require_valid(o, 66);
  intrinsic.insert(intrinsic.end(), get_extr(o).begin(), get_extr(o).end());
  return intrinsic;
}

Updates Object::make(std::optional<SourceRef> source, ObjectId o, Descr intrinsic,
                     Descr extrinsic) {
  if (!Oid::valid(o) || holds(o)) throw Invalid_obj(o);
  // Registered before the insertion, so that a failure halfway is covered too; erasing a key that
  // is not there does nothing.
  Undo::on_undo([this, o] { entries_.erase(o); });
  // make_descr looks up the extrinsic part in the table, so the entry has to be stored before it
  // is called.
  entries_[o] = {std::move(source), std::move(extrinsic)};
  return Node::add_obj(*lattice_, o, make_descr(o, std::move(intrinsic)));
}

Updates Object::update(ObjectId o, Descr intrinsic) {
  return Node::move_obj(*lattice_, o, make_descr(o, std::move(intrinsic)));
}

Updates Object::move_intr(ObjectId o, const Formula& change) {
  const std::optional<SourceRef>& part = get_source_ref(o);
  std::optional<Descr> intrinsic = part ? update_intr(*part, change) : std::nullopt;
  return intrinsic ? update(o, std::move(*intrinsic)) : Updates();
}

// The lattice gets the change applied to the whole description, so that the user can also take away
// what the source has said.
Updates Object::move(ObjectId o, const Formula& change) {
  const Log& log = lattice_->log;
  Descr extr = log.apply(get_extr(o), change);
  // get_extr has already thrown for an unknown object, so the subscript cannot insert an empty
  // entry. get_descr still gives the old description below, because it reads the lattice and not
  // this table.
  Undo::replace(entries_[o].extr, std::move(extr));
  return Node::move_obj(*lattice_, o, log.apply(get_descr(o), change));
}

Updates Object::remove(ObjectId o) {
  require_valid(o, 136);
  Undo::erase(entries_, o);
  return Node::remove_obj(*lattice_, o);
}

// The source's last answer, if it gave any.
std::optional<Descr> Object::update_intr(const SourceRef& part, const Formula& change) const {
  std::optional<Descr> intrinsic;
  // For the change "a and not b" the source is asked to add a, then to take b away, and the second
  // answer replaces the first. If the second request gets no answer, the first one stands.
  for_each_conjunct(change, [&](bool positive, Formula::Part conjunct) {
    if (conjunct.connective() != Connective::Atom) return;
    const auto* f = std::get_if<Feature>(&conjunct.atom());
    if (f == nullptr) return;
    if (auto answer = ask_source(part, positive, *f)) intrinsic = std::move(answer);
  });
  return intrinsic;
}

std::optional<Descr> Object::ask_source(const SourceRef& part, bool add, const Feature& f) const {
  try {
    const Tokens feature = lattice_->feat.print(f);
    TokenStream answer = Syntax::of_list(add ? part.source->add(part.ref, feature)
                                             : part.source->sub(part.ref, feature));
    return lattice_->log.parse_descr(answer);
  } catch (const Error&) {
    // A refusal and an unreadable answer both count as no answer; if no conjunct gets one,
    // move_intr returns without touching the lattice.
    return std::nullopt;
  }
}

}  // namespace velkaro
