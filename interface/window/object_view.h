#pragma once

#include <vector>

#include "interface/browser/browser.h"
#include "interface/window/thumbnail_cache.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// The object list on the screen: an identifier, a thumbnail if there is one, and a description.
class ObjectView {
 public:
  ObjectView();

  GtkTreeView* view() const { return view_; }

  // Makes the mouse run the browser's commands.
  void connect_to(Browser& browser);

  // As Screen::show_objects.
  void show(const std::vector<ObjectLine>& lines);

 private:
  void update_rows(const std::vector<ObjectLine>& lines);
  void set(GtkTreeIter& row, const ObjectLine& line);
  void set_row_height(int height);

  GtkListStore* store_;
  GtkTreeView* view_;
  std::vector<GtkCellRenderer*> cells_;
  ThumbnailCache thumbnail_cache_;
};

}  // namespace velkaro::Gui
