#include "common/context/context.h"

#include <chrono>
#include <optional>
#include <ranges>

#include "common/context/binary_file.h"
#include "common/context/do_update.h"
#include "common/lattice/placement.h"
#include "src/platform/memory.h"
#include "src/platform/platform.h"
#include "src/platform/reserve.h"
#include "src/support/profile.h"
#include "src/support/undo.h"

namespace velkaro {

using Threads_common::Lock;

namespace {

constexpr const char* nothing_changed = "Memory ran out, so nothing was changed.";

// Running out of memory is an error like any other, for the window to tell.
template <class Work>
decltype(auto) telling_of_memory(Work&& work, const char* failure) {
  const Lock lock;
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
    Reserve::release();
    throw Failure(failure);
  }
}

// A change that the user asked for, made whole or not at all.
template <class Change>
decltype(auto) changing(Change&& change, const char* failure = nothing_changed) {
  return telling_of_memory([&]() -> decltype(auto) { return Undo::atomically(change); }, failure);
}

}  // namespace

Context::Context(const Feat& feat, KindPtr<Source> sources, KindPtr<Well> wells)
    : source_kind_(std::move(sources)),
      well_kind_(std::move(wells)),
      components_{feat, *source_kind_, *well_kind_} {
  tune_allocator();
  tune_thread_stacks();
  init();
  {
    const Lock lock;  // the reserve is the process's, and other contexts may be running
    Reserve::hold();
  }
  update_thread_ = std::thread(&Context::apply_updates, this);
}

Context::~Context() {
  locked()->pending.close();
  update_thread_.join();
}

// The lock is let go after every piece of work, and being fair it then goes to whoever has been
// waiting.
//
// Indexing is no change to the context, and nobody waits for it: if memory runs out for it, it is
// put off for a while, and the first placement does it if that comes sooner.
void Context::apply_updates() {
  constexpr auto pause_after_running_out = std::chrono::seconds(1);
  std::optional<std::chrono::steady_clock::time_point> index_after;
  const auto index_due = [&] {
    if (index_after && Platform::current().steady_now() < *index_after) return false;
    index_after.reset();
    return !Node::is_indexed(workspace_->lattice());
  };
  while (true) {
    const Lock lock;
    if (!pending_.wait_for_update_or(index_due, index_after)) return;
    if (pending_.size() > 0) {
      pending_.apply_next([this](Update update) { do_update(*workspace_, std::move(update)); });
      // What memory ran out on may have gone with the updates, such as the removal of the source
      // that filled it.
      if (pending_.size() == 0) Reserve::hold();
    } else if (index_due()) {
      try {
        Node::index_some(workspace_->lattice());
      } catch (const std::bad_alloc&) {
        Reserve::release();
        index_after = Platform::current().steady_now() + pause_after_running_out;
      }
    }
  }
}

// All that allocates comes first, so that running out of memory leaves identifiers, terms, queue
// and workspace as they were. The old workspace's memory goes back to the system at once, so that
// a large context that has been closed does not stay charged to the process while the next one
// grows.
void Context::install(Workspace::State state) {
  const Lock lock;
  Node::State::ProcessWide process = std::move(state.objects.lattice.process);
  std::set<Update> updates = UpdateQueue::contents_of(std::move(state.pending));
  auto replaced = std::make_unique<Workspace>(components_, pending_, std::move(state));

  std::move(process).put_in_force();
  pending_.replace_contents(std::move(updates));
  workspace_.swap(replaced);
  replaced.reset();
  release_free_memory();
}

void Context::init(const std::string& /*unused_name*/) { install({Object::init(feat())}); }

// A well that memory cut short is written now at the latest.
void Context::save(const std::string& name) {
  telling_of_memory(
      [&] {
        const Locked w = locked();
        write_due_wells(*w);
        BinaryFile::save(components_, *w, name + ".neb");
      },
      "Memory ran out while saving, so the file is as it was.");
}

void Context::load(const std::string& name) {
  // The new context is built aside, and a failure leaves the one in force as it is.
  telling_of_memory(
      [&] {
        // A load that fails gives back all that it took, so it needs no room held back for that,
        // and the room is taken again once the new context is in, or the old one left.
        struct HeldAgain {
          ~HeldAgain() { Reserve::hold(); }
        };
        Reserve::release();
        const HeldAgain held_again;
        install(BinaryFile::load(components_, name + ".neb"));
      },
      "Memory ran out while opening the file, so the context is as it was.");
}

void Context::export_(const ContextSections& sections, const std::string& name) {
  telling_of_memory([&] { TextFile::write(*locked(), sections, name + ".ctx"); },
                    "Memory ran out while exporting, so the file is as it was.");
}

void Context::import(const ContextSections& sections, const std::string& name) {
  changing(
      [&] {
        Reserve::hold();
        TextFile::read(*locked(), sections, name + ".ctx");
      },
      "Memory ran out while reading the context file, so the context is as it was.");
}

bool Context::entails(const Feature& f, const Feature& g) {
  return locked()->lattice().feat.entails(f, g);
}

bool Context::entails_descr(const Descr& d, const Feature& f) {
  return locked()->lattice().log.entails_descr(d, f);
}

Descr Context::update(const Descr& d, const Prop& change) {
  const Locked w = locked();
  return w->lattice().log.apply(d, Query::to_formula(w->lattice(), change));
}

Descr Context::feats_of_query(const Prop& query) {
  return Query::to_descr(locked()->lattice(), query);
}

Prop Context::query_of_feature(const Feature& f) {
  return Query::of_feature(locked()->lattice(), f);
}

bool Context::valid_obj(ObjectId o) {
  const Lock lock;
  return Oid::valid(o);
}

std::optional<SourceRef> Context::source_ref_obj(ObjectId o) {
  return locked()->objects.get_source_ref(o);
}

Descr Context::descr_obj(ObjectId o) { return locked()->objects.get_descr(o); }

std::optional<Preview> Context::preview_obj(ObjectId o) {
  const Lock lock;
  const std::optional<SourceRef> part = source_ref_obj(o);
  if (!part) return std::nullopt;
  try {
    return part->source->preview(part->ref);
  } catch (const NotFound&) {
    return std::nullopt;  // the source has withdrawn the part, and the removal is still pending
  }
}

ObjectId Context::make_obj(const Descr& d, const Prop& change) {
  return changing([&] {
    return Common::prof<"make_obj">([&] {
      Tokens descr = print_descr(update(d, change));
      const ObjectId o = Oid::alloc();
      pending_.push(update::Make_obj{o, std::move(descr)});
      return o;
    });
  });
}

void Context::update_obj(ObjectId o, const ChangeKind& change) {
  changing([&] { locked()->update_obj(o, change); });
}

Context::Moment Context::now() {
  const Locked w = locked();
  return {w->lattice().serial, w->removals()};
}

bool Context::is_current(Moment moment) { return moment.context == now().context; }

Ext Context::surviving(const Ext& objects, Moment since) {
  const Locked w = locked();
  return is_current(since) ? w->not_removed_since(since.removals, objects) : Ext();
}

void Context::add_feature(const Feature& f) {
  changing([&] { locked()->show(f); });
}
void Context::del_feature(const Feature& f) {
  changing([&] { locked()->hide(f); });
}

void Context::del_node(const Feature& f) {
  changing([&] {
    const Locked w = locked();
    Node::free(w->lattice(), Node::of_formula(w->lattice(), f));
  });
}

void Context::add_axiom(std::shared_ptr<Source> origin, const Feature& premise,
                        const Feature& conclusion) {
  changing([&] {
    const Locked w = locked();
    w->axioms.add(w->lattice(), {premise, conclusion, std::move(origin)});
  });
}

void Context::init_source(std::shared_ptr<Source> parent, const std::string& name,
                          const Prop& location) {
  changing(
      [&] {
        Reserve::hold();
        locked()->sources.init(std::move(parent), name, location);
      },
      "Memory ran out while reading the source, so nothing of it came in.");
}

void Context::update_source(const std::string& name) {
  changing([&] { locked()->sources.update(name); });
}

void Context::move_source(const std::string& name, const Prop& change) {
  changing([&] { locked()->sources.move(name, change); });
}

void Context::final_source(const std::string& name) {
  changing([&] { locked()->sources.final(name); });
}

void Context::relocate_source(const std::string& old_name, const std::string& new_name) {
  changing([&] { locked()->sources.relocate(old_name, new_name); });
}

bool Context::cmd_source(ObjectId o, TokenStream& command) {
  const Lock lock;
  const std::optional<SourceRef> part = source_ref_obj(o);
  return !part || part->source->cmd(part->ref, command);
}

std::vector<std::string> Context::get_sources_all() {
  const Locked w = locked();
  std::vector<std::string> names;
  for (const auto& [name, entry] : w->sources.entries()) names.push_back(name);
  return names;
}

std::vector<std::string> Context::get_sources_over(const Ext& objects) {
  return locked()->sources.over(objects);
}

std::vector<std::string> Context::get_sources_under(const Ext& objects) {
  return locked()->sources.under(objects);
}

constexpr const char* well_unchanged = "Memory ran out, so the well and its file are as they were.";

void Context::init_well(const std::string& name, const Prop& query) {
  changing([&] { locked()->wells.init(name, query); }, well_unchanged);
}

void Context::update_well(const std::string& name) {
  changing([&] { locked()->wells.update(name); }, well_unchanged);
}

void Context::move_well(const std::string& name, const Prop& query) {
  changing([&] { locked()->wells.move(name, query); }, well_unchanged);
}

void Context::final_well(const std::string& name) {
  changing([&] { locked()->wells.final(name); }, well_unchanged);
}

void Context::relocate_well(const std::string& old_name, const std::string& new_name) {
  changing([&] { locked()->wells.relocate(old_name, new_name); }, well_unchanged);
}

void Context::cmd_well(const std::string& name, TokenStream& command) {
  changing([&] { locked()->wells.cmd(name, command); }, well_unchanged);
}

std::vector<std::pair<Prop, std::string>> Context::get_wells_all() {
  const Locked w = locked();
  std::vector<std::pair<Prop, std::string>> wells;
  // Each well goes in front of those before it, so the list runs against the registry's order,
  // which is that of the text file.
  for (const auto& [name, entry] : std::views::reverse(w->wells.entries())) {
    wells.emplace_back(entry.rule->query, name);
  }
  return wells;
}

void Context::init_rule(const Prop& query, const ChangeKind& change) {
  changing([&] {
    const Locked w = locked();
    w->pending.push(UserRules::add(w->lattice(), query, change));
  });
}

void Context::final_rule(const Prop& query, const ChangeKind& change) {
  changing([&] { UserRules::remove(locked()->lattice(), query, change); });
}

std::vector<std::pair<Prop, ChangeKind>> Context::get_rules() {
  return UserRules::list(locked()->lattice());
}

void Context::push_updates(Updates updates) {
  changing([&] { locked()->pending.push(std::move(updates)); });
}

std::vector<std::string> Context::take_reports() {
  const Lock lock;
  return pending_.take_reports();
}

void Context::wait_updates() {
  const Lock lock;
  pending_.wait_until_empty();
}

Prop Context::wq() { return locked()->history.wq(); }
void Context::wq_incr(const Query::Increment& increment) { locked()->history.wq_incr(increment); }
void Context::wq_back() { locked()->history.wq_back(); }
Prop Context::wv() { return locked()->history.wv(); }
void Context::wv_incr(const Query::Increment& increment) { locked()->history.wv_incr(increment); }
void Context::wv_back() { locked()->history.wv_back(); }
Ext Context::extent() { return locked()->history.extent(); }

LinksResult Context::links(const LinkOptions& options) {
  const Locked w = locked();
  return velkaro::links(w->lattice(), w->history, options);
}

Features Context::propr_logs(const Increment& increment) {
  const Locked w = locked();
  Features features;
  for (const NodeRef node : increment.nodes) features.push_back(w->lattice().at(node).f);
  return features;
}

Features Context::propr_sups(const Increment& increment) {
  const Locked w = locked();
  Features features;
  for (const auto& [ext, node] : increment.sups) features.push_back(w->lattice().at(node).f);
  return features;
}

Intent Context::intent(const Ext& objects) {
  const Locked w = locked();
  return velkaro::intent(w->lattice(), w->history, objects);
}

std::optional<Descr> Context::parse_descr(TokenStream& stream) const {
  return Log(feat()).parse_descr(stream);
}

std::optional<Prop> Context::parse_query(TokenStream& stream) {
  return Query::parse(locked()->lattice(), stream);
}

std::optional<Query::Increment> Context::parse_incr_query(TokenStream& stream) {
  return Query::parse_incr(locked()->lattice(), stream);
}

std::optional<Prop> Context::parse_view(TokenStream& stream) {
  return Query::parse_view(locked()->lattice(), stream);
}

std::optional<Query::Increment> Context::parse_incr_view(TokenStream& stream) {
  return Query::parse_incr_view(locked()->lattice(), stream);
}

Tokens Context::print_query(const Prop& query) { return Query::print(locked()->lattice(), query); }

Tokens Context::print_exactly(const Prop& query) {
  return Query::print_exactly(locked()->lattice(), query);
}

Tokens Context::print_view(const Prop& view) {
  return Query::print_view(locked()->lattice(), view);
}

}  // namespace velkaro
