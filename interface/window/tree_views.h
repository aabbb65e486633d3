// What the feature tree, the object list and the lists in dialogs have in common.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "interface/browser/screen.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// A view in which several rows can be selected. It takes over the caller's reference to the store.
GtkTreeView* new_tree_view(gpointer store);

// The view in a frame, with scroll bars when it needs them.
GtkWidget* scrolled(GtkTreeView* view);

// Adds a cell to a column. It shows one column of the store, in the colour named by another.
GtkCellRenderer* add_text_cell(GtkTreeViewColumn* column, int text,
                               std::optional<int> colour = std::nullopt);
GtkTreeViewColumn* add_column(GtkTreeView* view, const char* title);

// Changes the view's store without the view following each step.
void while_detached(GtkTreeView* view, const std::function<void()>& change);

TreePath indices_of(GtkTreePath* path);
Owned<GtkTreePath> path_of(const TreePath& indices);

std::vector<TreePath> selected_paths(GtkTreeView* view);
std::vector<std::size_t> selected_rows(GtkTreeView* list);

// The row that a click hit, or null.
Owned<GtkTreePath> row_under(GtkTreeView* view, const GdkEventButton& click);

// Calls the handler when the right button is pressed over the rows, in place of the view's own.
void on_right_click(GtkTreeView* view, std::function<void(const GdkEventButton&)> handler);

}  // namespace velkaro::Gui
