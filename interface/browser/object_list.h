#pragma once

#include <vector>

#include "common/context/context.h"
#include "interface/browser/screen.h"

namespace velkaro::Gui {

// The first objects of the working query, as the screen lists them.
class ObjectList {
 public:
  // For when the screen's maximum is not a number.
  static constexpr int default_maximum = 10;

  ObjectList(Context& context, Screen& screen)
      : context_(context), screen_(screen), listed_at_(context.now()), dragged_at_(listed_at_) {}

  // Lists the first objects of the working query. Those that were selected stay selected where
  // they are listed again, so that a refresh takes nothing from a user about to drag them.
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

  Context& context_;
  Screen& screen_;
  std::vector<ObjectId> listed_;
  Context::Moment listed_at_;
  Ext dragged_;
  Context::Moment dragged_at_;
};

// What an object's source shows for it, or else its description.
Preview descr_of_oid(Context& context, ObjectId o);

}  // namespace velkaro::Gui
