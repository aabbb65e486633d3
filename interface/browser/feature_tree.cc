/*
 * Keeps the rows on the screen in a map from a parent's path to the list of its children, the
 * empty path standing for the root. A refresh lists a parent, shows its rows and goes on to those
 * whose text has a view in the history's current step, so what is expanded is remembered by text
 * and not by position. Lookups by path read this map, so a parent must be shown before the paths
 * under it can be resolved.
 */
#include "interface/browser/feature_tree.h"

#include <algorithm>

namespace velkaro::Gui {
namespace {

TreePath path_nth_child(TreePath path, int n) {
  path.push_back(n);
  return path;
}

TreePath parent_of(TreePath path) {
  path.pop_back();
  return path;
}

// The whole of the start must match: {1, 2} starts {1, 2, 0} but not {1, 3}, and the empty path
// starts every path.
bool starts_with(const TreePath& path, const TreePath& start) {
  return std::ranges::mismatch(start, path).in1 == start.end();
}

bool is_expandable(const Row& row) {
  return !row.text.starts_with('.') && !row.text.starts_with('#');
}

const char* colour_of(const Row& row, int nb_objects) {
  // Tested first, so that when there are no objects at all a row of count 0 is green and not
  // orange.
  if (row.count == 0) return "DarkGreen";
  return row.count == nb_objects ? "DarkOrange" : "Black";
}

}  // namespace

// The path must not be empty, for its last number is the index among the siblings: {2, 0} is the
// first row of the list kept under {2}.
const Row* FeatureTree::find(const TreePath& path) const {
  const auto siblings = children_.find(parent_of(path));
  if (siblings == children_.end() || path.back() >= std::ssize(*siblings->second)) return nullptr;
  return &(*siblings->second)[path.back()];
}

const Row& FeatureTree::row(const TreePath& path) const {
  const Row* found = find(path);
  if (found == nullptr) throw NotFound("This row has no feature.");
  return *found;
}

Features FeatureTree::features_at(const std::vector<TreePath>& paths) const {
  Features features;
  features.reserve(paths.size());
  for (const TreePath& path : paths) features.push_back(row(path).feature);
  return features;
}

void FeatureTree::model_refresh(bool force) {
  // Should the listing fail, the rows of an earlier query must not stay.
  show({}, std::make_shared<const Rows>());
  model_refresh_view(force, {});
}

void FeatureTree::model_refresh_view(bool force, const TreePath& path) {
  std::vector<TreePath> to_list = {path};
  while (!to_list.empty()) {
    const TreePath parent = std::move(to_list.back());
    to_list.pop_back();
    const std::shared_ptr<const Rows> rows = listing(force, parent);
    // Shown before its children go on the stack, because listing a child looks up its row in what
    // was stored here.
    show(parent, rows);
    for (int i = 0; i < std::ssize(*rows); ++i) {
      const Row& child = (*rows)[i];
      if (is_expandable(child) && history_.current().views.contains(child.text)) {
        to_list.push_back(path_nth_child(parent, i));
      }
    }
  }
}

StateView& FeatureTree::state_view_from_path(const TreePath& path) {
  State& state = history_.current();
  StateView inherited;
  if (path.size() == 1) {
    inherited = state.root_view.without_rows();
  } else if (const auto above = state.views.find(row(parent_of(path)).text);
             above != state.views.end()) {
    inherited = above->second.without_rows();
  }
  // A view that exists already is left alone, so the inherited options count only when there was
  // none. Rows with the same text share one view.
  return state.views.try_emplace(row(path).text, std::move(inherited)).first->second;
}

void FeatureTree::row_collapsed(const TreePath& path) {
  // Views of the rows beneath stay, so expanding this row again also opens those that were open
  // under it.
  history_.current().views.erase(row(path).text);
}

std::shared_ptr<const Rows> FeatureTree::listing(bool force, const TreePath& parent) {
  if (parent.empty()) return ls_opt(context_, force, history_.current().root_view, std::nullopt);
  return ls_opt(context_, force, state_view_from_path(parent), row(parent).feature);
}

void FeatureTree::show(const TreePath& parent, std::shared_ptr<const Rows> rows) {
  std::vector<FeatureLine> lines;
  lines.reserve(rows->size());
  for (const Row& row : *rows) {
    lines.push_back(
        {row.text, row.count, colour_of(row, history_.current().nb_objects), is_expandable(row)});
  }
  // The map's order puts the paths that begin with the parent in one run from here. They are
  // dropped because the same numbers may now stand for other rows; for the empty path that is the
  // whole map.
  auto below = children_.lower_bound(parent);
  while (below != children_.end() && starts_with(below->first, parent)) {
    below = children_.erase(below);
  }
  children_.emplace(parent, std::move(rows));
  screen_.show_features(parent, lines);
}

}  // namespace velkaro::Gui
