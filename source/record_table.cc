/*
 * Carries the records of a file from one reading to the next and works out which updates announce
 * the difference. replace builds fresh entries, matches them with the old ones, passes on refs and
 * objects, and then numbers the new objects. The index by ref holds views into the entries, so the
 * refs must be final before a table is constructed. Between readings, forget and unmade take the
 * object from an entry but leave the entry in place, so that the next reading can still match it.
 */
#include "source/record_table.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "source/record_matching.h"
#include "src/support/undo.h"

namespace velkaro {
namespace {

using Entry = RecordTable::Entry;
using Entries = std::vector<Entry>;
using Origins = std::vector<std::optional<std::size_t>>;

// Hands out each ref once.
class RefPool {
 public:
  explicit RefPool(std::size_t expected) { claims_.reserve(expected); }

  // The ref that is wanted, with a number after it if it is taken.
  std::string claim(const std::string& wanted) {
    std::size_t& claims = claims_[wanted];
    // Three claims of "a" give "a", "a #2" and "a #3". If "a #2" was claimed in its own right
    // before, the second "a" becomes "a #3" instead. The reference to the counter survives the
    // insertions below, since an unordered_map does not move its elements.
    if (++claims == 1) return wanted;
    while (true) {
      std::string numbered = wanted + " #" + std::to_string(claims);
      if (claims_.try_emplace(numbered, 1).second) return numbered;
      ++claims;
    }
  }

 private:
  std::unordered_map<std::string, std::size_t> claims_;
};

// The entries of a first reading, as yet without objects. Leaves the descriptions in the records.
Entries fresh_entries(std::vector<RecordTable::Record>& records) {
  // Sized at once and never grown, because the views in occurrences point at keys inside these
  // entries.
  Entries entries(records.size());
  RefPool refs(records.size());
  std::unordered_map<std::string_view, std::size_t> occurrences(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    Entry& entry = entries[i];
    const std::string& key = entry.place.key = std::move(records[i].key);
    entry.place.occurrence = occurrences[key]++;
    entry.preview = std::move(records[i].preview);
    entry.digest = records[i].digest;
    // The first record with the key "k" wants "k", and a later one wants "k #" with a piece of its
    // digest. Two later ones with equal digests still differ, since the pool adds " #2" to the
    // second.
    entry.ref = entry.fresh_ref =
        refs.claim(entry.place.occurrence == 0 ? key : key + " #" + entry.digest.abbreviation());
  }
  return entries;
}

std::vector<Fingerprint> fingerprints(const Entries& entries) {
  std::vector<Fingerprint> prints;
  prints.reserve(entries.size());
  for (const Entry& entry : entries) prints.push_back({entry.place.key, entry.digest});
  return prints;
}

// Gives the records that were there before their old refs, and keeps the others clear of those.
void inherit_refs(Entries& entries, const Entries& before, const Origins& origins) {
  // On a first reading each ref stays equal to its fresh_ref.
  if (before.empty()) return;
  RefPool refs(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Old refs are distinct and each old record is matched at most once, so these claims come back
    // unaltered. They must all be made before any new record makes a claim.
    if (origins[i]) entries[i].ref = refs.claim(before[*origins[i]].ref);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // If a new record "a" is inserted above an old one whose ref is "a", the old one keeps it and
    // the new one becomes "a #2".
    if (!origins[i]) entries[i].ref = refs.claim(entries[i].fresh_ref);
  }
}

// With no survivors every old record counts as gone, which is how removals uses it. Records
// without an object are passed over, as there is nothing to remove.
Updates removals_of(const Entries& before, const Origins& survivors) {
  std::vector<bool> survives(before.size());
  for (const auto& origin : survivors) {
    if (origin) survives[*origin] = true;
  }
  Updates updates;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!survives[i] && before[i].has_object()) {
      updates.emplace_back(update::Remove{before[i].oid});
    }
  }
  return updates;
}

// Gives an object to every Make among the updates.
void number(auto&& updates, const auto& entry_of) {
  for (Update& update : updates) {
    if (auto* make = std::get_if<update::Make>(&update)) {
      // The identifier goes into both the update and the entry, so that the table knows the object
      // that it announces.
      make->oid = entry_of(make->ref).oid = Oid::alloc();
    }
  }
}

}  // namespace

RecordTable::RecordTable(Entries entries)
    : entries_(std::move(entries)), positions_(entries_.size()) {
  // A repeated ref is not inserted, which leaves positions_ smaller than entries_; load relies on
  // this to detect duplicates.
  for (std::size_t i = 0; i < entries_.size(); ++i) positions_.emplace(entries_[i].ref, i);
}

Updates RecordTable::replace(std::vector<Record> records, const Reading& reading) {
  Entries entries = fresh_entries(records);
  const Origins origins = match_records(fingerprints(entries_), fingerprints(entries));
  inherit_refs(entries, entries_, origins);

  Updates updates = removals_of(entries_, origins);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& entry = entries[i];
    // Oid::none and Oid::awaited are carried over too. An unchanged record that was forgotten thus
    // gets no update, while an awaited one gets a Make.
    if (origins[i]) entry.oid = entries_[*origins[i]].oid;
    const bool changed = !origins[i] || entries_[*origins[i]].digest != entry.digest;
    Tokens& descr = records[i].descr;
    // With all_changed, a record with an equal digest is announced as well, but one without an
    // object is not brought back by that alone.
    if (entry.has_object() && (changed || reading.all_changed)) {
      updates.emplace_back(update::Update{entry.oid, std::move(descr)});
    } else if (changed || entry.oid == Oid::awaited) {
      updates.emplace_back(update::Make{Oid::none, reading.source, entry.ref, std::move(descr)});
    }
  }

  RecordTable next(std::move(entries));
  const auto entry_of = [&](const std::string& ref) -> Entry& {
    return next.entries_[next.positions_.at(ref)];
  };
  if (reading.numbering == Numbering::from_first) {
    number(updates, entry_of);
  } else {
    // Only the numbering runs backwards, so the last new record takes the first identifier; the
    // updates themselves stay in the order of the file.
    number(std::views::reverse(updates), entry_of);
  }
  // The views of the refs point into the entries, which moving the table keeps where they are.
  if (Undo::recording()) {
    // The old table is kept whole for undo, with its index, rather than as a list of changes.
    auto before = std::make_shared<RecordTable>();
    Undo::on_undo([this, before] { *this = std::move(*before); });
    *before = std::move(*this);
  }
  *this = std::move(next);
  return updates;
}

void RecordTable::forget(const std::string& ref, ObjectId o) {
  const auto position = positions_.find(ref);
  if (position == positions_.end()) return;
  // The object must be the one that the entry holds now; a call that names another leaves the
  // entry alone.
  if (Entry& entry = entries_[position->second]; entry.oid == o) entry.oid = Oid::none;
}

void RecordTable::unmade(const std::string& ref, ObjectId o) {
  const auto position = positions_.find(ref);
  if (position == positions_.end()) return;
  // Unlike Oid::none, this mark makes replace issue a Make even if the digest is the same.
  if (Entry& entry = entries_[position->second]; entry.oid == o) entry.oid = Oid::awaited;
}

bool RecordTable::awaits_objects() const {
  return std::ranges::any_of(entries_,
                             [](const Entry& entry) { return entry.oid == Oid::awaited; });
}

const Entry* RecordTable::find(const std::string& ref) const {
  const auto position = positions_.find(ref);
  if (position == positions_.end()) return nullptr;
  const Entry& entry = entries_[position->second];
  // Null stands both for an unknown ref and for a known record without an object.
  return entry.has_object() ? &entry : nullptr;
}

LSet<std::string> RecordTable::refs() const {
  std::vector<std::string> refs;
  for (const Entry& entry : entries_) {
    if (entry.has_object()) refs.push_back(entry.ref);
  }
  return LSet<std::string>::of_list(std::move(refs));
}

Updates RecordTable::removals() const { return removals_of(entries_, {}); }

RecordTable RecordTable::load(Reader& in) {
  RecordTable table(in.get<Entries>());
  Reader::check(table.positions_.size() == table.entries_.size(), "two records have one ref");

  std::vector<ObjectId> objects;
  for (const Entry& entry : table.entries_) {
    // Oid::none and Oid::awaited may occur in many entries, so only real objects have to be
    // distinct.
    if (entry.has_object()) objects.push_back(entry.oid);
  }
  Reader::check(LSet<ObjectId>::of_list(objects).cardinal() == objects.size(),
                "two records have one object");
  return table;
}

// Both refs are nearly always the key, and are then left out.
void RecordTable::Entry::save(Writer& out) const {
  out.put(place);
  for (const std::string* name : {&ref, &fresh_ref}) {
    out.put(*name == place.key ? std::nullopt : std::optional<std::string_view>(*name));
  }
  out.put(preview);
  out.put(digest);
  out.put(static_cast<std::size_t>(oid));
}

Entry RecordTable::Entry::load(Reader& in) {
  Entry entry;
  // Has to be read first, as save writes it first and its key stands in for each ref that was left
  // out.
  entry.place = in.get<RecordKey>();
  for (std::string* name : {&entry.ref, &entry.fresh_ref}) {
    *name = in.get<std::optional<std::string_view>>().value_or(entry.place.key);
  }
  entry.preview = in.get<std::string>();
  entry.digest = in.get<Digest>();
  entry.oid = static_cast<ObjectId>(in.get_index(Oid::awaited + 1));
  return entry;
}

}  // namespace velkaro
