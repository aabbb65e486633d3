#include "common/context/source_registry.h"

#include <filesystem>
#include <ranges>
#include <set>
#include <unordered_map>

#include "common/query/query.h"
#include "src/platform/files.h"
#include "src/support/undo.h"

namespace velkaro {
namespace {

std::vector<ObjectId> objects_of(const Source& source) {
  std::vector<ObjectId> objects;
  for (const std::string& ref : source.parts()) {
    if (const ObjectId o = source.oid(ref); o != Oid::none) objects.push_back(o);
  }
  return objects;
}

// A walk up from each source, through the sources that announced it, comes to an end. Each source
// is passed once: a walk stops at one that an earlier walk has passed.
void check_announcers_form_a_tree(const SourceRegistry::Entries& entries) {
  std::unordered_map<const SourceRegistry::Entry*, bool> passed;  // true once its walk has ended
  std::vector<const SourceRegistry::Entry*> walk;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    walk.clear();
    for (auto up = entry; up != entries.end(); up = SourceRegistry::announcer(entries, up)) {
      const auto [pass, first] = passed.try_emplace(&up->second, false);
      if (!first) {
        Reader::check(pass->second, "the sources' parents form a cycle");
        break;
      }
      walk.push_back(&up->second);
    }
    for (const SourceRegistry::Entry* passed_by : walk) passed[passed_by] = true;
  }
}

}  // namespace

const SourceRegistry::Entry& SourceRegistry::at(const std::string& name) const {
  const auto entry = entries_.find(path_of_string(name));
  if (entry == entries_.end()) throw Failure("Unknown source: " + name);
  return entry->second;
}

void SourceRegistry::init(std::shared_ptr<Source> parent, const std::string& name,
                          const Prop& location) {
  const std::string url = path_of_string(name);
  if (entries_.contains(url)) return;
  const std::shared_ptr<Source> source = kind_.make(url);
  Formula formula = Query::to_formula(objects_.lattice(), location);
  Undo::assign(entries_, url, Entry{source, std::move(formula), std::move(parent)});
  pending_.push(source->init());
}

void SourceRegistry::update(const std::string& name) {
  Source& source = *at(name).source;
  pending_.push(source.update());
  // Only its own update brings in what memory dropped from a source that this one announced. It is
  // queued, so that the sources are read one at a time, each once the one before it is in. What a
  // directory announces is named below it, and the entries are in the order of their names, so
  // only those are looked at: updating every source of a large tree stays linear.
  const std::string below = join_path(source.url(), "");
  for (auto entry = entries_.lower_bound(below);
       entry != entries_.end() && entry->first.starts_with(below); ++entry) {
    if (entry->second.source->awaits() && descends_from(entry, source)) {
      pending_.push(update::Update_source{entry->first});
    }
  }
}

void SourceRegistry::move(const std::string& name, const Prop& change) {
  const Source& source = *at(name).source;
  const std::string url = path_of_string(name);
  Formula& location = entries_[url].location;
  Undo::replace(location, Log::update(location, Query::to_formula(objects_.lattice(), change)));

  const Tokens printed = Query::print_exactly(objects_.lattice(), change);
  for (const std::string& ref : source.parts()) pending_.push(update::Move_ref{url, ref, printed});
}

void SourceRegistry::final(const std::string& name) {
  for (Update& withdrawal : at(name).source->final()) {
    const ObjectId o = object_of(withdrawal);
    if (pending_.cancel_make(o)) {
      Oid::free(o);
    } else {
      pending_.push(std::move(withdrawal));
    }
  }
  const std::string url = path_of_string(name);
  pending_.discard_source(url);
  Undo::erase(entries_, url);
}

void SourceRegistry::relocate(const std::string& old_name, const std::string& new_name) {
  const Entry entry = at(old_name);
  const std::string old_url = path_of_string(old_name);
  const std::string new_url = path_of_string(new_name);
  if (new_url == old_url) return;
  // A directory moved onto one of its entries would move that entry into itself, without end.
  if (new_url.starts_with(old_url + '/')) {
    throw Failure("A source cannot be moved inside itself: " + new_name);
  }
  if (entries_.contains(new_url)) final(new_url);

  pending_.push(entry.source->move(new_url));
  pending_.rename_source(old_url, new_url, objects_of(*entry.source));
  Undo::erase(entries_, old_url);
  Undo::assign(entries_, new_url, entry);
}

SourceRegistry::Entries::const_iterator SourceRegistry::announcer(const Entries& entries,
                                                                  Entries::const_iterator entry) {
  if (!entry->second.parent) return entries.end();
  const auto parent = entries.find(entry->second.parent->url());
  return parent != entries.end() && parent->second.source == entry->second.parent ? parent
                                                                                  : entries.end();
}

bool SourceRegistry::is_announced(const Entry& entry) const {
  if (!entry.parent) return false;
  const std::string url = entry.source->url();
  const auto parent = entries_.find(entry.parent->url());
  return parent != entries_.end() && parent->second.source == entry.parent &&
         url == join_path(parent->first, std::filesystem::path(url).filename().string());
}

SourceRegistry::Entries::const_iterator SourceRegistry::announcer(
    Entries::const_iterator entry) const {
  return announcer(entries_, entry);
}

// The walk ends, since a context refuses announcers that go round.
bool SourceRegistry::descends_from(Entries::const_iterator entry, const Source& ancestor) const {
  for (auto up = announcer(entry); up != entries_.end(); up = announcer(up)) {
    if (up->second.source.get() == &ancestor) return true;
  }
  return false;
}

bool SourceRegistry::reads(const std::string& path) const {
  if (!file_exists(path)) return entries_.contains(path);
  return std::ranges::any_of(entries_,
                             [&](const auto& entry) { return same_file(path, entry.first); });
}

std::vector<std::string> SourceRegistry::over(const Ext& objects) const {
  std::vector<std::string> names;
  std::set<std::string> seen;
  objects.iter([&](ObjectId o) {
    if (Oid::valid(o) && !objects_.holds(o)) return;  // still waiting to be made
    const std::optional<SourceRef>& part = objects_.get_source_ref(o);
    if (part && seen.insert(part->source->url()).second) names.push_back(part->source->url());
  });
  std::ranges::reverse(names);
  return names;
}

std::vector<std::string> SourceRegistry::under(const Ext& objects) const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : std::views::reverse(entries_)) {
    if (Ext::of_list(objects_of(*entry.source)).subset(objects)) names.push_back(name);
  }
  return names;
}

void SourceRegistry::save(Writer& out, SharedInstances<Source>& sources) const {
  out.put(entries_.size());
  for (const auto& [name, entry] : entries_) {
    out.put(name);
    sources.save(out, entry.source);
    objects_.lattice().log.save(out, entry.location);
    sources.save(out, entry.parent);
  }
}

SourceRegistry::Entries SourceRegistry::load(const Log& log, Reader& in,
                                             SharedInstances<Source>& sources) {
  Entries entries;
  for (std::size_t count = in.get_count(); count > 0; --count) {
    auto name = in.get<std::string>();
    Entry entry{sources.load(in), log.load_formula(in), sources.load(in)};
    Reader::check(entry.source != nullptr, "a source is missing");
    Reader::check(entry.source->url() == name, "a source is registered under another name");
    entries.emplace_hint(entries.end(), std::move(name), std::move(entry));
  }
  check_announcers_form_a_tree(entries);
  return entries;
}

}  // namespace velkaro
