#include "common/context/workspace.h"

#include <algorithm>
#include <array>

#include "common/lattice/placement.h"
#include "src/support/undo.h"

namespace velkaro {
namespace {

template <class Case>
bool is(const Update& update) {
  return std::holds_alternative<Case>(update);
}

// What is said of the updates of one case that went as a whole, after their number.
struct DroppedWork {
  bool (*of)(const Update&);
  const char* said;
  const char* then = nullptr;  // if any, said after the object of the first of them
};

constexpr std::array dropped_work = {
    DroppedWork{is<update::Make_obj>, "objects were not made."},
    DroppedWork{is<update::Update_well>,
                "wells were not written: their files are as they were until there is room again."},
    DroppedWork{is<update::Move_obj>, "changes, the first to object ", ", were not made."},
};
constexpr DroppedWork other_work = {nullptr, "updates were not applied."};

}  // namespace

Workspace::Workspace(const Components& components, UpdateQueue& queue, State state)
    : pending(queue),
      objects(std::move(state.objects)),
      history(objects.lattice()),
      axioms(std::move(state.axioms)),
      sources(components.sources, objects, pending, std::move(state.sources)),
      wells(components.wells, objects, sources, pending, std::move(state.wells)) {}

void Workspace::update_obj(ObjectId o, const ChangeKind& change) {
  if (change.what == ChangeKind::Rem) {
    if (objects.get_source_ref(o)) throw Failure("This object must be remove through its source.");
    return remove_object(o);
  }
  const Formula formula = Query::to_formula(lattice(), change.query);
  pending.push(change.what == ChangeKind::Intr ? objects.move_intr(o, formula)
                                               : objects.move(o, formula));
}

void Workspace::show(const Feature& f) {
  Node::add_features(lattice(), Node::of_formula(lattice(), f));
}

void Workspace::hide(const Feature& f) {
  Node::del_features(lattice(), Node::of_formula(lattice(), f));
}

// The source cannot take back what it forgets, so it is told last, when nothing can fail.
void Workspace::remove_object(ObjectId o) {
  const std::optional<SourceRef> part = objects.get_source_ref(o);
  pending.push(objects.remove(o));
  pending.discard_object(o);
  Undo::assign(last_removal_, o, removals_ + 1);
  Undo::on_undo([this] { --removals_; });
  ++removals_;
  if (part) part->source->forget(part->ref, o);
}

std::string Workspace::drop_for_memory(const Update& update) {
  if (const auto* make = std::get_if<update::Make>(&update)) {
    if (sources.entries().contains(make->source)) {
      let_go(*make);
      return drop_import(make->source, 1, 0);
    }
  }
  if (const auto* init = std::get_if<update::Init_source>(&update)) {
    if (sources.entries().contains(init->parent)) {
      let_go(*init);
      return drop_import(init->parent, 0, 1);
    }
  }
  // Work of any other kind would run out of memory again and again, and goes as a whole: the
  // objects still to be made, or the changes of rules and wells still to be applied. A well that
  // is not written is due, to be written once there is room.
  const auto let_go = [&](const Update& u) {
    const auto* make = std::get_if<update::Make_obj>(&u);
    if (make != nullptr && Oid::valid(make->oid) && !objects.holds(make->oid)) Oid::free(make->oid);
    if (const auto* rewrite = std::get_if<update::Update_well>(&u)) wells.mark_due(rewrite->name);
  };
  let_go(update);
  const std::size_t dropped = pending.drop_like(update, let_go) + 1;
  const auto known =
      std::ranges::find_if(dropped_work, [&](const DroppedWork& work) { return work.of(update); });
  const DroppedWork& work = known != dropped_work.end() ? *known : other_work;
  std::string message = "Memory ran out, and " + std::to_string(dropped) + " " + work.said;
  if (work.then != nullptr) message += std::to_string(object_of(update)) + work.then;
  return message;
}

// The objects of a source are given their identifiers before they are made. The source is told
// first, since freeing an identifier may itself run out of memory.
void Workspace::let_go(const update::Make& make) {
  sources.entries().at(make.source).source->unmade(make.ref, make.oid);
  if (Oid::valid(make.oid)) Oid::free(make.oid);
}

void Workspace::let_go(const update::Init_source& init) {
  sources.entries().at(init.parent).source->unannounced(init.name);
}

// The entry of the source that announced this one, while it is still registered as that source.
SourceRegistry::Entries::const_iterator Workspace::announcer(
    SourceRegistry::Entries::const_iterator entry) const {
  return SourceRegistry::announcer(sources.entries(), entry);
}

// The source at the top of those that announced this one, whose import this one's objects are of.
SourceRegistry::Entries::const_iterator Workspace::import_of(
    SourceRegistry::Entries::const_iterator entry) const {
  for (auto up = announcer(entry); up != sources.entries().end(); up = announcer(up)) entry = up;
  return entry;
}

std::unordered_set<const Source*> Workspace::cut_short() const {
  const SourceRegistry::Entries& entries = sources.entries();
  std::unordered_set<const Source*> awaiting;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (entry->second.source->awaits()) awaiting.insert(import_of(entry)->second.source.get());
  }
  std::unordered_set<const Source*> cut;
  if (awaiting.empty()) return cut;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (awaiting.contains(import_of(entry)->second.source.get())) {
      cut.insert(entry->second.source.get());
    }
  }
  return cut;
}

// The records of a source that was not read are not known, and not counted.
std::string Workspace::drop_import(const std::string& source, std::size_t failed_records,
                                   std::size_t failed_sources) {
  const SourceRegistry::Entries& entries = sources.entries();
  const auto top = import_of(entries.find(source));
  const Source& root = *top->second.source;
  std::size_t unread = failed_sources;
  const std::size_t dropped = pending.drop(
      [&](const update::Make& make) {
        if (!in_import(make.source, root)) return false;
        let_go(make);
        return true;
      },
      [&](const update::Init_source& init) {
        if (!in_import(init.parent, root)) return false;
        let_go(init);
        ++unread;
        return true;
      });

  std::size_t made = 0;
  for (const auto& [name, entry] : entries) {
    if (in_import(name, root)) made += entry.source->parts().cardinal();
  }
  std::string message = "Memory ran out while importing " + top->first + ": " +
                        std::to_string(made) + " of " +
                        std::to_string(made + dropped + failed_records) +
                        " records came in, and the rest were dropped.";
  if (unread > 0) {
    message += " " + std::to_string(unread) +
               (unread == 1 ? " source in it was not read." : " sources in it were not read.");
  }
  return message + " Once there is room, as when a source is removed, Update brings in the rest.";
}

bool Workspace::in_import(const std::string& source, const Source& root) const {
  const SourceRegistry::Entries& entries = sources.entries();
  for (auto entry = entries.find(source); entry != entries.end(); entry = announcer(entry)) {
    if (entry->second.source.get() == &root) return true;
  }
  return false;
}

Ext Workspace::not_removed_since(std::uint64_t removals, const Ext& candidates) const {
  std::vector<ObjectId> survivors = candidates.elements();
  std::erase_if(survivors, [&](ObjectId o) {
    const auto removal = last_removal_.find(o);
    return removal != last_removal_.end() && removal->second > removals;
  });
  return Ext::of_list(std::move(survivors));
}

}  // namespace velkaro
