/*
 * Keeps the pending updates in one sorted set, where those of one case lie together and, within a
 * case, those with the same first field. The searches rest on that order: they build the smallest
 * value with a given key, go to its lower bound and stop at the first update that does not match.
 * Changes end in announce, which refreshes size_ and wakes the waiting threads. push and extract
 * also hand Undo what it needs to restore the set.
 */
#include "common/context/update_queue.h"

#include <algorithm>
#include <memory>

#include "src/support/undo.h"

namespace velkaro {

namespace {

// Takes out the pending new description of an object, of which there is at most one.
std::set<Update>::node_type take_update_of(std::set<Update>& updates, ObjectId o) {
  // Empty tokens sort before any others, so the search lands on the description of o if there is
  // one. Otherwise it may land on a later update: with o = 5 and only 7 pending it finds 7, and
  // the test of oid turns that into an empty node.
  const auto found = updates.lower_bound(update::Update{o, {}});
  const auto* u = found == updates.end() ? nullptr : std::get_if<update::Update>(&*found);
  if (u == nullptr || u->oid != o) return {};
  return updates.extract(found);
}

}  // namespace

// The updates are copied out before their nodes are taken, so that an undo can put the very nodes
// back without allocating.
template <class Case, class Key>
std::vector<Case> UpdateQueue::extract(Key Case::* first_field, const Key& key) {
  Case smallest{};
  smallest.*first_field = key;
  const auto first = pending_.lower_bound(smallest);
  const auto last = std::find_if(first, pending_.end(), [&](const Update& u) {
    const Case* c = std::get_if<Case>(&u);
    return c == nullptr || c->*first_field != key;
  });
  std::vector<Case> taken;
  for (auto next = first; next != last; ++next) taken.push_back(std::get<Case>(*next));
  if (taken.empty()) return taken;

  auto nodes = std::make_shared<std::vector<Node>>();
  nodes->reserve(taken.size());
  // Registered while nodes is still empty but has room for all of them, so nothing can fail
  // between taking a node out of the set and keeping it for the undo.
  Undo::on_undo([this, nodes] {
    for (Node& node : *nodes) pending_.insert(std::move(node));
    announce();
  });
  // next moves on before its node is taken, since an iterator to an extracted node cannot lead on
  // through the set. The set is not announced here: the callers do that, or the push that follows.
  for (auto next = first; next != last;) nodes->push_back(pending_.extract(next++));
  return taken;
}

void UpdateQueue::announce() {
  // The update being applied has already left pending_, so it is added here: with two left and one
  // at work, size_ is 3.
  size_ = pending_.size() + (applying_ ? 1 : 0);
  changed_.notify();
  if (size_ == 0 || closed_) emptied_.notify();
}

void UpdateQueue::push(Update update) {
  Updates one;
  one.push_back(std::move(update));
  push(std::move(one));
}

// The nodes are made first, and then moved into the queue, which cannot fail.
void UpdateQueue::push(Updates updates) {
  if (updates.empty()) return;
  // Two of them would be applied in the order of their texts, and the older one might win.
  std::set<Update> staged;
  for (Update& update : updates) {
    // The later of two descriptions in one batch wins. Given "b" and then "a" for the same object,
    // only "a" stays staged. With both kept, "a" would be applied first and "b" would have the
    // last word.
    if (const auto* u = std::get_if<update::Update>(&update)) take_update_of(staged, u->oid);
    staged.insert(staged.end(), std::move(update));
  }

  struct Change {
    std::vector<std::set<Update>::iterator> added;
    std::vector<Node> superseded;
  };
  std::shared_ptr<Change> change;
  if (Undo::recording()) {
    change = std::make_shared<Change>();
    // Each staged update adds at most one entry to either list, so with this room the loop below
    // never allocates once the queue has begun to change.
    change->added.reserve(staged.size());
    change->superseded.reserve(staged.size());
    Undo::on_undo([this, change] {
      // The added nodes must go first. If a new description equals the one it superseded, the
      // older node would find its equal in the set, fail to go in, and be lost when that equal is
      // erased.
      for (const auto added : change->added) pending_.erase(added);
      for (Node& node : change->superseded) pending_.insert(std::move(node));
      announce();
    });
  }
  while (!staged.empty()) {
    Node node = staged.extract(staged.begin());
    if (const auto* u = std::get_if<update::Update>(&node.value())) {
      Node older = take_update_of(pending_, u->oid);
      if (change && older) change->superseded.push_back(std::move(older));
    }
    // Updates are mostly pushed in order, and then each goes at the end.
    const std::size_t before = pending_.size();
    const auto placed = pending_.insert(pending_.end(), std::move(node));
    // An equal update may be pending already. Then insert returns the old position and the size
    // stays the same, so nothing is recorded, and an undo leaves the earlier update where it was.
    if (change && pending_.size() > before) change->added.push_back(placed);
  }
  announce();
}

std::set<Update> UpdateQueue::contents_of(Updates updates) {
  // Equal updates merge, but nothing is superseded as in push. The caller has to give at most one
  // description for an object, since take_update_of finds only one.
  return {std::make_move_iterator(updates.begin()), std::make_move_iterator(updates.end())};
}

void UpdateQueue::replace_contents(std::set<Update>&& contents) noexcept {
  pending_ = std::move(contents);
  announce();
}

void UpdateQueue::apply_next(const std::function<void(Update)>& apply) {
  // size_ is left alone while the update moves from the set to apply: with three pending it stays
  // 3, and the announce afterwards makes it 2 if apply pushed nothing.
  applying_ = true;
  apply(std::move(pending_.extract(pending_.begin()).value()));
  applying_ = false;
  announce();
}

bool UpdateQueue::wait_for_update_or(
    const std::function<bool()>& other_work,
    std::optional<std::chrono::steady_clock::time_point> deadline) {
  const auto any = [&] { return closed_ || !pending_.empty() || other_work(); };
  if (deadline) {
    changed_.wait_until(any, *deadline);
  } else {
    changed_.wait_until(any);
  }
  // True does not promise a pending update: it is also the answer after other work or a passed
  // deadline, so the caller has to look.
  return !closed_;
}

void UpdateQueue::wait_until_empty() {
  emptied_.wait_until([&] { return closed_ || pending_.empty(); });
}

void UpdateQueue::close() {
  closed_ = true;
  announce();
}

bool UpdateQueue::holds_init_well(const std::string& name) const {
  // The empty query sorts first, so this finds the first Init_well whose name is not smaller. A
  // search for "a" may land on "b", hence the comparison of names.
  const auto next = pending_.lower_bound(update::Init_well{name, {}});
  const auto* u = next == pending_.end() ? nullptr : std::get_if<update::Init_well>(&*next);
  return u != nullptr && u->name == name;
}

bool UpdateQueue::holds_update_well(const std::string& name) const {
  return pending_.contains(update::Update_well{name});
}

std::size_t UpdateQueue::drop(
    const std::function<bool(const update::Make&)>& drop_make,
    const std::function<bool(const update::Init_source&)>& drop_init,
    const std::function<bool(const update::Update_source&)>& drop_reading) {
  std::size_t dropped = 0;
  for (auto next = pending_.lower_bound(update::Make{}); next != pending_.end();) {
    const auto* make = std::get_if<update::Make>(&*next);
    if (make == nullptr) break;
    if (drop_make(*make)) {
      next = pending_.erase(next);
      ++dropped;
    } else {
      ++next;
    }
  }
  // This relies on Init_source sorting before every other case: an update of a smaller case at the
  // front would end the loop at once.
  for (auto next = pending_.begin(); next != pending_.end();) {
    const auto* init = std::get_if<update::Init_source>(&*next);
    if (init == nullptr) break;
    next = drop_init(*init) ? pending_.erase(next) : std::next(next);
  }
  for (auto next = pending_.lower_bound(update::Update_source{}); next != pending_.end();) {
    const auto* reading = std::get_if<update::Update_source>(&*next);
    if (reading == nullptr) break;
    next = drop_reading(*reading) ? pending_.erase(next) : std::next(next);
  }
  announce();
  return dropped;
}

std::size_t UpdateQueue::drop_like(const Update& update,
                                   const std::function<void(const Update&)>& letting_go) {
  std::size_t dropped = 0;
  for (auto next = pending_.begin(); next != pending_.end();) {
    if (next->index() != update.index()) {
      ++next;
      continue;
    }
    letting_go(*next);
    next = pending_.erase(next);
    ++dropped;
  }
  announce();
  return dropped;
}

void UpdateQueue::report(std::string message) { reports_.push_back(std::move(message)); }

std::vector<std::string> UpdateQueue::take_reports() { return std::exchange(reports_, {}); }

void UpdateQueue::discard_object(ObjectId o) {
  extract(&update::Remove::oid, o);
  extract(&update::Update::oid, o);
  extract(&update::Move_intr_obj::oid, o);
  extract(&update::Move_obj::oid, o);
  announce();
}

bool UpdateQueue::cancel_make(ObjectId o) {
  // Without a pending Make the object's other updates stay queued. Only a cancelled one takes them
  // along.
  if (extract(&update::Make::oid, o).empty()) return false;
  discard_object(o);
  return true;
}

void UpdateQueue::discard_source(const std::string& name) {
  extract(&update::Init_source::parent, name);
  extract(&update::Move_ref::source, name);
  announce();
}

void UpdateQueue::rename_source(const std::string& old_name, const std::string& new_name,
                                const std::vector<ObjectId>& objects) {
  // The name is part of the sort order and cannot be changed inside the set, so each update is
  // taken out, altered and pushed again to find its new place.
  const auto rename = [&](auto updates, auto name_field) {
    for (auto& u : updates) {
      u.*name_field = new_name;
      push(std::move(u));
    }
  };
  using namespace update;
  rename(extract(&Init_source::parent, old_name), &Init_source::parent);
  rename(extract(&Move_ref::source, old_name), &Move_ref::source);
  rename(extract(&Update_source::name, old_name), &Update_source::name);
  // The source is not the first field of a Make, so extract cannot find these by the old name, and
  // the caller has to list the objects.
  for (const ObjectId o : objects) rename(extract(&Make::oid, o), &Make::source);
}

void UpdateQueue::rename_well(const std::string& old_name, const std::string& new_name) {
  if (!extract(&update::Update_well::name, old_name).empty()) push(update::Update_well{new_name});
}

}  // namespace velkaro
