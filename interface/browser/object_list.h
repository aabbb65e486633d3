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
      : context_(context), screen_(screen), listed_at_(context.now()) {}

  void extent_refresh();

  // The objects of the selected rows that still exist. With no row selected, all objects of the
  // working query, listed or not. The caller holds the lock for as long as it uses them.
  Ext selected_oids() const;

 private:
  Context& context_;
  Screen& screen_;
  std::vector<ObjectId> listed_;
  Context::Moment listed_at_;
};

// What an object's source shows for it, or else its description.
Preview descr_of_oid(Context& context, ObjectId o);

}  // namespace velkaro::Gui
