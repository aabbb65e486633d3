#pragma once

#include <vector>

#include "interface/browser/browser.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// The feature tree on the screen. It stays quick with tens of thousands of rows.
class FeatureView {
 public:
  FeatureView();

  GtkTreeView* view() const { return view_; }

  // Makes the mouse and the keys run the browser's commands.
  void connect_to(Browser& browser);

  // As Screen::show_features and Screen::collapse.
  void show(const TreePath& parent, const std::vector<FeatureLine>& lines);
  void collapse(const TreePath& row);

 private:
  void replace_children(GtkTreeIter* parent, const std::vector<FeatureLine>& lines);
  void prepend(GtkTreeIter* parent, const FeatureLine& line);
  void make_room(const std::vector<FeatureLine>& lines, int depth);

  GtkTreeStore* store_;
  GtkTreeView* view_;
  GtkTreeViewColumn* count_column_;
  GtkTreeViewColumn* feature_column_;
  bool showing_ = false;  // so that an expansion is ours, and not the user's
};

}  // namespace velkaro::Gui
