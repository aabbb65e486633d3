#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/contract/threads_common.h"
#include "common/contract/update.h"

namespace velkaro {

// The pending updates: a set, of which the smallest is applied first. All but size need the lock.
// Every change is undone by Undo, and a push either queues all its updates or none.
class UpdateQueue {
 public:
  // Counts an update that is being applied, so it is 0 only when all the work is done.
  std::size_t size() const { return size_; }
  const std::set<Update>& contents() const { return pending_; }

  // A new description of an object supersedes one that is still pending.
  void push(Update update);
  void push(Updates updates);
  // The contents are made apart, so that putting them in place cannot fail.
  static std::set<Update> contents_of(Updates updates);
  void replace_contents(std::set<Update>&& contents) noexcept;

  // Takes the smallest update out and applies it. There must be one.
  void apply_next(const std::function<void(Update)>& apply);

  // Both end when the queue is closed, and the first then answers false. It asks about other work
  // whenever the queue changes, and at the deadline if there is one.
  bool wait_for_update_or(const std::function<bool()>& other_work,
                          std::optional<std::chrono::steady_clock::time_point> deadline = {});
  void wait_until_empty();
  void close();

  bool holds_init_well(const std::string& name) const;
  bool holds_update_well(const std::string& name) const;

  // Takes out the objects still to be made and the sources still to be announced that the first two
  // functions let go of, and the sources still to be read again that the third one names. It
  // allocates nothing itself, for it is what makes room when memory has run out. Returns the number
  // of objects.
  std::size_t drop(const std::function<bool(const update::Make&)>& drop_make,
                   const std::function<bool(const update::Init_source&)>& drop_init,
                   const std::function<bool(const update::Update_source&)>& drop_reading);

  // Takes out the updates of the same case as this one, handing each to `letting_go` first. One
  // for which that throws stays. Returns their number.
  std::size_t drop_like(const Update& update, const std::function<void(const Update&)>& letting_go);

  // What went wrong in the update thread, for the window to tell. Taking them empties the list.
  void report(std::string message);
  std::vector<std::string> take_reports();

  // Updates refer to objects, sources and wells by names that can be given to others. When one of
  // those goes away or is renamed, what is pending for it has to follow.

  void discard_object(ObjectId o);
  // The same for an object that is still waiting to be made by its source. False for any other.
  bool cancel_make(ObjectId o);
  void discard_source(const std::string& name);
  void rename_source(const std::string& old_name, const std::string& new_name,
                     const std::vector<ObjectId>& objects);
  void rename_well(const std::string& old_name, const std::string& new_name);

 private:
  // Takes out the updates of one case whose first field has this value.
  template <class Case, class Key>
  std::vector<Case> extract(Key Case::* first_field, const Key& key);
  void announce();

  using Node = std::set<Update>::node_type;
  std::set<Update> pending_;
  std::vector<std::string> reports_;
  bool applying_ = false;
  bool closed_ = false;
  std::atomic<std::size_t> size_ = 0;
  Threads_common::Condition changed_;
  Threads_common::Condition emptied_;
};

}  // namespace velkaro
