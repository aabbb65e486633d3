/*
 * Keeps an entry for each well, with its rule and a due mark, under the path that path_of_string
 * makes of its name. The rule stands in the lattice and carries an Update_well with that same
 * path, which ties it to the entry. enter and withdraw change rule and entry together, and the
 * methods that add, move or remove a well go through them. A well is handed all the objects of its
 * query, as they are at the time of the call.
 */
#include "common/context/well_registry.h"

#include "common/lattice/prop.h"
#include "common/lattice/rules.h"
#include "src/platform/files.h"
#include "src/support/undo.h"

namespace velkaro {

void WellRegistry::init(const std::string& name, const Prop& query) {
  check_is_free(name);
  const std::shared_ptr<Well> well = kind_.make(name);
  // Collected before anything is entered, so a failure here leaves neither an entry nor a rule
  // behind.
  const Well::Contents contents = contents_of_rule(query);
  Undo::ending_with([&] { enter(path_of_string(name), well, query); },
                    [&] { well->init(contents); });
}

void WellRegistry::update(const std::string& name) {
  Entry& entry = at(name);
  if (entry.due) {
    Undo::on_undo([&entry] { entry.due = true; });
    entry.due = false;
  }
  try {
    entry.well->update(contents_of_rule(entry.rule->query));
  } catch (const SystemError&) {
    // Set even if the well was not due before the call, so that any_due reports it and a later
    // update can try again.
    entry.due = true;
    throw;
  }
}

void WellRegistry::move(const std::string& name, const Prop& query) {
  Node::check_belongs(objects_.lattice(), query);
  // withdraw runs before enter does, being part of its arguments, so the path is free again when
  // the same well goes in with its new query.
  enter(path_of_string(name), withdraw(name).well, query);
  update(name);
}

void WellRegistry::final(const std::string& name) {
  const Entry entry = withdraw(name);
  // The entry is a copy that shares ownership of the rule, so the query can still be read after
  // the rule has left the lattice.
  entry.well->final(contents_of_rule(entry.rule->query));
}

void WellRegistry::relocate(const std::string& old_name, const std::string& new_name) {
  // A copy, since withdraw erases the original while its well, query and due mark are still
  // needed.
  const Entry entry = at(old_name);
  const std::string old_url = path_of_string(old_name);
  const std::string new_url = path_of_string(new_name);
  // Two spellings can give one path. Without this return, check_is_free would find the well itself
  // and refuse the name.
  if (new_url == old_url) return;
  check_is_free(new_name);

  Undo::ending_with(
      [&] {
        withdraw(old_url);
        enter(new_url, entry.well, entry.rule->query, entry.due);
        pending_.rename_well(old_url, new_url);
      },
      [&] { entry.well->move(new_url); });
}

void WellRegistry::cmd(const std::string& name, TokenStream& command) {
  const Entry& entry = at(name);
  entry.well->cmd(contents_of_rule(entry.rule->query), command);
}

namespace {

template <class Entries>
auto& entry_named(Entries& entries, const std::string& name) {
  const auto entry = entries.find(path_of_string(name));
  if (entry == entries.end()) throw Failure("Unknown well: " + name);
  return entry->second;
}

}  // namespace

const WellRegistry::Entry& WellRegistry::at(const std::string& name) const {
  return entry_named(entries_, name);
}

WellRegistry::Entry& WellRegistry::at(const std::string& name) {
  return entry_named(entries_, name);
}

void WellRegistry::mark_due(const std::string& url) noexcept {
  // The url is used as the key just as it comes, without path_of_string, and an unknown one is
  // ignored.
  if (const auto entry = entries_.find(url); entry != entries_.end()) entry->second.due = true;
}

bool WellRegistry::any_due() const {
  return std::ranges::any_of(entries_, [](const auto& e) { return e.second.due; });
}

void WellRegistry::check_is_free(const std::string& name) const {
  const std::string url = path_of_string(name);
  // Different paths can lead to one file, so a lookup by key is not enough and each entry is
  // compared.
  if (std::ranges::any_of(entries_, [&](const auto& e) { return same_file(url, e.first); })) {
    throw Failure("Already known well: " + name);
  }
  if (sources_.reads(url)) throw Failure("A well would overwrite this source: " + name);
}

Well::Contents WellRegistry::contents_of_rule(const Prop& query) const {
  return Node::map([&](ObjectId o) { return objects_.get_content(o); },
                   Node::prop_extent(objects_.lattice(), query));
}

void WellRegistry::enter(const std::string& url, std::shared_ptr<Well> well, const Prop& query,
                         bool due) {
  const Update rewrite = update::Update_well{url};
  std::shared_ptr<const Rule> rule = Node::add_rule(objects_.lattice(), query, rewrite, rewrite);
  Undo::assign(entries_, url, Entry{std::move(well), std::move(rule), due});
}

WellRegistry::Entry WellRegistry::withdraw(const std::string& name) {
  Entry entry = at(name);
  Node::del_rule(objects_.lattice(), *entry.rule);
  Undo::erase(entries_, path_of_string(name));
  return entry;
}

// A rule is saved with the lattice, and here as its position there.
void WellRegistry::save(Writer& out) const {
  const auto& rules = objects_.lattice().rules;
  out.put(entries_.size());
  for (const auto& [name, entry] : entries_) {
    out.put(name);
    kind_.save(out, *entry.well);
    // The third rule is saved as 2. load must meet the same rules in the same order, and reads
    // name, well and position in the order written here.
    out.put(static_cast<std::size_t>(std::ranges::find(rules, entry.rule) - rules.begin()));
  }
}

WellRegistry::Entries WellRegistry::load(const WellKind& kind, const Lattice& lattice, Reader& in) {
  Entries entries;
  for (std::size_t count = in.get_count(); count > 0; --count) {
    const auto name = in.get<std::string>();
    std::shared_ptr<Well> well = kind.load(in);
    const auto& rule = lattice.rules[in.get_index(lattice.rules.size())];
    const Entry entry{std::move(well), rule};
    // A position within range can still be the wrong one: if the entry "a" points at the rule of
    // "b", or at a user's rule, on_enter differs and loading fails.
    Reader::check(entry.rule->on_enter == Update(update::Update_well{name}),
                  "a well has the rule of another");
    entries[name] = entry;
  }
  return entries;
}

}  // namespace velkaro
