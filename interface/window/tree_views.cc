/*
 * Holds the GTK tree view code that the windows share: making views and columns, swapping the
 * store's contents, and translating between GtkTreePath and plain vectors of indices. Selections
 * leave here as such vectors or as row numbers, so callers have no GTK lists to free. Mouse clicks
 * pass through on_right_click, whose handler can ask row_under what was hit.
 */
#include "interface/window/tree_views.h"

namespace velkaro::Gui {

GtkTreeView* new_tree_view(gpointer store) {
  // The view takes its own reference to the model, and the caller's is released on return. From
  // then on the view keeps the store alive.
  const Owned<GtkTreeModel> model(GTK_TREE_MODEL(store));
  GtkTreeView* view = GTK_TREE_VIEW(gtk_tree_view_new_with_model(model.get()));
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(view), GTK_SELECTION_MULTIPLE);
  // Otherwise typing over the rows would open GTK's search box.
  gtk_tree_view_set_enable_search(view, FALSE);
  return view;
}

GtkWidget* scrolled(GtkTreeView* view) {
  GtkWidget* frame = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame), GTK_SHADOW_ETCHED_IN);
  gtk_container_add(GTK_CONTAINER(frame), GTK_WIDGET(view));
  return frame;
}

GtkCellRenderer* add_text_cell(GtkTreeViewColumn* column, int text, std::optional<int> colour) {
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  // Line breaks in the text are drawn as characters in one line, so a long description cannot make
  // its row taller.
  g_object_set(cell, "single-paragraph-mode", TRUE, nullptr);
  gtk_tree_view_column_pack_start(column, cell, TRUE);
  gtk_tree_view_column_add_attribute(column, cell, "text", text);
  if (colour) gtk_tree_view_column_add_attribute(column, cell, "foreground", *colour);
  return cell;
}

GtkTreeViewColumn* add_column(GtkTreeView* view, const char* title) {
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  gtk_tree_view_column_set_title(column, title);
  gtk_tree_view_append_column(view, column);
  return column;
}

void while_detached(GtkTreeView* view, const std::function<void()>& change) {
  // Taking the model away drops the view's reference, which may be the last, so one is held here
  // until the store is back.
  const Owned<GtkTreeModel> store(GTK_TREE_MODEL(g_object_ref(gtk_tree_view_get_model(view))));
  gtk_tree_view_set_model(view, nullptr);
  change();
  gtk_tree_view_set_model(view, store.get());
}

// Copies the indices, which belong to the path, so the result outlives it. The sixth child of the
// first child of the third row gives {2, 0, 5}.
TreePath indices_of(GtkTreePath* path) {
  const int* first = gtk_tree_path_get_indices(path);
  return {first, first + gtk_tree_path_get_depth(path)};
}

// The inverse of indices_of. No indices give a path of depth 0.
Owned<GtkTreePath> path_of(const TreePath& indices) {
  Owned<GtkTreePath> path(gtk_tree_path_new());
  for (const int index : indices) gtk_tree_path_append_index(path.get(), index);
  return path;
}

// Not gtk_tree_selection_selected_foreach, which looks each row up from the first of its siblings.
std::vector<TreePath> selected_paths(GtkTreeView* view) {
  std::vector<TreePath> paths;
  GList* rows = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(view), nullptr);
  // Deleting the head link returns the next one, so the list is freed as it is walked. Its paths
  // are separate allocations, and each is released by the Owned in the body.
  for (; rows != nullptr; rows = g_list_delete_link(rows, rows)) {
    const Owned<GtkTreePath> path(static_cast<GtkTreePath*>(rows->data));
    paths.push_back(indices_of(path.get()));
  }
  return paths;
}

std::vector<std::size_t> selected_rows(GtkTreeView* list) {
  std::vector<std::size_t> rows;
  // Paths in a flat list have a single index, which is the row number.
  for (const TreePath& path : selected_paths(list)) rows.push_back(path.front());
  return rows;
}

Owned<GtkTreePath> row_under(GtkTreeView* view, const GdkEventButton& click) {
  GtkTreePath* path = nullptr;
  // The column headers have a window of their own, and gtk_tree_view_get_path_at_pos expects
  // coordinates in the window of the rows. For a click elsewhere, or below the last row, the path
  // stays null.
  if (click.window == gtk_tree_view_get_bin_window(view)) {
    gtk_tree_view_get_path_at_pos(view, static_cast<int>(click.x), static_cast<int>(click.y), &path,
                                  nullptr, nullptr, nullptr);
  }
  return Owned<GtkTreePath>(path);
}

void on_right_click(GtkTreeView* view, std::function<void(const GdkEventButton&)> handler) {
  constexpr guint right_button = 3;
  connect(view, "button-press-event",
          [handler = std::move(handler)](GdkEventButton* click) -> gboolean {
            // FALSE passes other buttons on to the view, which selects rows and starts drags with
            // them.
            if (click->button != right_button) return FALSE;
            // A double click also sends an event of another type after its plain presses. That one
            // is swallowed without running the handler again.
            if (click->type == GDK_BUTTON_PRESS) handler(*click);
            // Stops the view's own handling, which would reduce a selection of several rows to the
            // one clicked.
            return TRUE;
          });
}

}  // namespace velkaro::Gui
