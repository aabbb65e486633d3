#pragma once

#include <map>
#include <memory>
#include <vector>

#include "interface/browser/history.h"
#include "interface/browser/rows.h"
#include "interface/browser/screen.h"

namespace velkaro::Gui {

// The tree of features as the screen shows it. A row's children are listed only when it is
// expanded, and the history's current step remembers which rows are.
class FeatureTree {
 public:
  FeatureTree(Context& context, History& history, Screen& screen)
      : context_(context), history_(history), screen_(screen) {}

  // Where the screen has no row, one answers null and the other throws NotFound. The answer is
  // valid until the row is listed again.
  const Row* find(const TreePath& path) const;
  const Row& row(const TreePath& path) const;

  Features features_at(const std::vector<TreePath>& paths) const;
  Features selected() const { return features_at(screen_.selected_features()); }

  // A drag carries the features that were selected as it began, whatever happens to the tree until
  // the drop.
  void drag_begin() { dragged_ = selected(); }
  const Features& dragged() const { return dragged_; }

  // These list the root, or the children of a row, and all that was expanded under it. Unless they
  // are forced, they take the rows that the current step has cached.
  void model_refresh(bool force);
  void model_refresh_view(bool force, const TreePath& path);

  // The view of a row. A row that has none is given its parent's options, and counts as expanded.
  StateView& state_view_from_path(const TreePath& path);

  void row_expanded(const TreePath& path) { model_refresh_view(false, path); }
  void row_collapsed(const TreePath& path);

 private:
  std::shared_ptr<const Rows> listing(bool force, const TreePath& parent);
  void show(const TreePath& parent, std::shared_ptr<const Rows> rows);

  Context& context_;
  History& history_;
  Screen& screen_;
  std::map<TreePath, std::shared_ptr<const Rows>> children_;
  Features dragged_;
};

}  // namespace velkaro::Gui
