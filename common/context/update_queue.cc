#include "common/context/update_queue.h"

namespace velkaro {

template <class Case, class Key>
std::vector<Case> UpdateQueue::extract(Key Case::* first_field, const Key& key) {
  Case smallest{};
  smallest.*first_field = key;
  std::vector<Case> taken;
  for (auto next = pending_.lower_bound(smallest); next != pending_.end();) {
    const Case* u = std::get_if<Case>(&*next);
    if (u == nullptr || u->*first_field != key) break;
    taken.push_back(std::get<Case>(std::move(pending_.extract(next++).value())));
  }
  return taken;
}

void UpdateQueue::announce() {
  size_ = pending_.size() + (applying_ ? 1 : 0);
  changed_.notify();
  if (size_ == 0 || closed_) emptied_.notify();
}

void UpdateQueue::push(Update update) {
  // Two of them would be applied in the order of their texts, and the older one might win.
  if (const auto* u = std::get_if<update::Update>(&update)) extract(&update::Update::oid, u->oid);
  pending_.insert(pending_.end(), std::move(update));
  announce();
}

void UpdateQueue::push(Updates updates) {
  for (Update& update : updates) push(std::move(update));
}

void UpdateQueue::replace_contents(Updates updates) {
  pending_ = {std::make_move_iterator(updates.begin()), std::make_move_iterator(updates.end())};
  announce();
}

void UpdateQueue::apply_next(const std::function<void(Update)>& apply) {
  applying_ = true;
  apply(std::move(pending_.extract(pending_.begin()).value()));
  applying_ = false;
  announce();
}

bool UpdateQueue::wait_for_update_or(const std::function<bool()>& other_work) {
  changed_.wait_until([&] { return closed_ || !pending_.empty() || other_work(); });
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
  const auto next = pending_.lower_bound(update::Init_well{name, {}});
  const auto* u = next == pending_.end() ? nullptr : std::get_if<update::Init_well>(&*next);
  return u != nullptr && u->name == name;
}

void UpdateQueue::discard_object(ObjectId o) {
  extract(&update::Remove::oid, o);
  extract(&update::Update::oid, o);
  extract(&update::Move_intr_obj::oid, o);
  extract(&update::Move_obj::oid, o);
  announce();
}

bool UpdateQueue::cancel_make(ObjectId o) {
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
  for (const ObjectId o : objects) rename(extract(&Make::oid, o), &Make::source);
}

void UpdateQueue::rename_well(const std::string& old_name, const std::string& new_name) {
  if (!extract(&update::Update_well::name, old_name).empty()) push(update::Update_well{new_name});
}

}  // namespace velkaro
