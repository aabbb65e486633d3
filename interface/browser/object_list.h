#pragma once

#include <vector>

#include "common/context/context.h"
#include "interface/browser/history.h"
#include "interface/browser/screen.h"

namespace velkaro::Gui {

// The first objects of the working query, as the screen lists them.
class ObjectList {
 public:
  // For when the screen's maximum is not a number.
  static constexpr int default_maximum = 10;

  ObjectList(Context& context, const History& history, Screen& screen)
      : context_(context),
        history_(history),
        screen_(screen),
        listed_at_(context.now()),
        dragged_at_(listed_at_) {}

  // Lists the first objects of the working query. Listed again at the same step of the history,
  // the objects that are still there keep their rows, so that a refresh takes nothing from a user
  // about to click or drag them. At another step, even one of the same query, every row is new
  // and nothing is selected.
  void extent_refresh();

  // The objects of the selected rows that still exist. With no row selected, all objects of the
  // working query, listed or not. The caller holds the lock for as long as it uses them.
  Ext selected_oids() const;

  // A drag carries the objects that were selected as it began, whatever happens to the list until
  // the drop, and none if no row was: unlike a command, it never stands for the whole query.
  void drag_begin();
  // Those of them that still exist, on the same terms as selected_oids.
  Ext dragged_oids() const;

 private:
  // The objects of these rows that still exist.
  Ext objects_at(const std::vector<std::size_t>& rows) const;

  // The objects of the last listing that are still there, if it was made at the current step.
  Ext still_listed() const;

  Context& context_;
  const History& history_;
  Screen& screen_;
  std::vector<ObjectId> listed_;
  Context::Moment listed_at_;
  unsigned long listed_at_move_ = 0;
  Ext dragged_;
  Context::Moment dragged_at_;
};

// What an object's source shows for it, or else its description.
Preview descr_of_oid(Context& context, ObjectId o);

}  // namespace velkaro::Gui
