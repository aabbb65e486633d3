#include "interface/window/drag_and_drop.h"

#include <optional>
#include <utility>
#include <vector>

#include "interface/browser/errors.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

char target_name[] = "STRING";
const GtkTargetEntry target = {target_name, GTK_TARGET_SAME_APP, 0};

// A press on a selected row may start a drag of every selected row, but the view changes the
// selection as soon as the button goes down: a plain press selects the row alone, Ctrl unselects it
// and Shift selects a new range. So the view's change is undone as soon as it is made, and made
// again if the button is released without a drag. A press on a row that is not selected keeps its
// change, so that the row is among those dragged.
class SelectionKeeper {
 public:
  static void install(GtkTreeView* view) {
    const auto keeper = std::make_shared<SelectionKeeper>(view);
    connect(view, "button-press-event", [keeper](GdkEventButton* press) -> gboolean {
      keeper->before_press(*press);
      return FALSE;
    });
    connect(view, "event-after", [keeper](GdkEvent* event) { keeper->after(*event); });
    connect(view, "drag-begin", [keeper](GdkDragContext*) { keeper->click_.reset(); });
    // Once the rows change, the paths of the click name other rows, or none.
    GtkTreeModel* rows = gtk_tree_view_get_model(view);
    connect(rows, "row-inserted", [keeper](GtkTreePath*, GtkTreeIter*) { keeper->click_.reset(); });
    connect(rows, "row-deleted", [keeper](GtkTreePath*) { keeper->click_.reset(); });
  }

  explicit SelectionKeeper(GtkTreeView* view) : view_(view) {}

 private:
  GtkTreeSelection* selection() const { return gtk_tree_view_get_selection(view_); }

  void before_press(const GdkEventButton& press) {
    pressed_.reset();
    click_.reset();
    // The second press of a double click changes nothing in the view.
    if (press.type != GDK_BUTTON_PRESS) return;
    const Owned<GtkTreePath> row = row_under(view_, press);
    if (row && gtk_tree_selection_path_is_selected(selection(), row.get())) {
      pressed_ = selected_paths(view_);
    }
  }

  void after(const GdkEvent& event) {
    if (event.type == GDK_BUTTON_PRESS && pressed_) {
      const std::vector<TreePath> before = *std::exchange(pressed_, std::nullopt);
      std::vector<TreePath> clicked = selected_paths(view_);
      if (clicked == before) return;
      select_only(before);
      click_ = std::move(clicked);
    } else if (event.type == GDK_BUTTON_RELEASE && click_) {
      select_only(*std::exchange(click_, std::nullopt));
    }
  }

  void select_only(const std::vector<TreePath>& rows) {
    gtk_tree_selection_unselect_all(selection());
    for (const TreePath& row : rows) {
      gtk_tree_selection_select_path(selection(), path_of(row).get());
    }
  }

  GtkTreeView* view_;
  std::optional<std::vector<TreePath>> pressed_;  // the selection before the view handled a press
  std::optional<std::vector<TreePath>> click_;    // the selection that the press would have made
};

// During a drag the toolkit keeps looking for the window under the pointer among those of every
// program on the display, and any of them may be gone by the time it asks about it. The toolkit
// would end the program for that error, unsaved work and all, so the display's errors are caught
// for as long as a drag lasts. They cost the drag nothing: a window that is gone takes no drop.
void catch_display_errors_during_drags(GtkTreeView* view) {
  connect(view, "drag-begin", [](GdkDragContext*) { gdk_error_trap_push(); });
  connect(view, "drag-end", [](GdkDragContext*) {
    gdk_flush();
    gdk_error_trap_pop();
  });
}

Owned<GtkTreePath> row_at(GtkTreeView* view, int x, int y) {
  GtkTreePath* path = nullptr;
  if (x >= 0 && y >= 0) gtk_tree_view_get_dest_row_at_pos(view, x, y, &path, nullptr);
  return Owned<GtkTreePath>(path);
}

// Text dragged out of an entry has the same target, but has copied nothing.
bool drags_rows(GdkDragContext* drag) { return GTK_IS_TREE_VIEW(gtk_drag_get_source_widget(drag)); }

}  // namespace

void make_drag_source(GtkTreeView* view, int button_mask, std::function<void()> begin,
                      std::function<void()> copy) {
  SelectionKeeper::install(view);
  catch_display_errors_during_drags(view);
  connect(view, "drag-begin", [begin = std::move(begin)](GdkDragContext*) { begin(); });
  gtk_drag_source_set(GTK_WIDGET(view), static_cast<GdkModifierType>(button_mask), &target, 1,
                      GDK_ACTION_MOVE);
  connect(view, "drag-data-get",
          [copy = std::move(copy)](GdkDragContext*, GtkSelectionData* data, guint, guint) {
            copy();
            const guchar nothing = 0;
            gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, &nothing, 0);
          });
}

void make_drop_destination(GtkTreeView* view, std::function<void(GtkTreePath*)> paste) {
  gtk_drag_dest_set(GTK_WIDGET(view), GtkDestDefaults{}, &target, 1, GDK_ACTION_MOVE);
  connect(view, "drag-motion", [view](GdkDragContext* drag, int x, int y, guint time) -> gboolean {
    if (!drags_rows(drag)) return FALSE;
    gtk_tree_view_set_drag_dest_row(view, row_at(view, x, y).get(),
                                    GTK_TREE_VIEW_DROP_INTO_OR_BEFORE);
    gdk_drag_status(drag, GDK_ACTION_MOVE, time);
    return TRUE;
  });
  connect(view, "drag-drop", [view](GdkDragContext* drag, int, int, guint time) -> gboolean {
    if (!drags_rows(drag)) return FALSE;
    gtk_drag_get_data(GTK_WIDGET(view), drag, GDK_TARGET_STRING, time);
    return TRUE;
  });
  connect(view, "drag-data-received",
          [view, paste = std::move(paste)](GdkDragContext* drag, int x, int y, GtkSelectionData*,
                                           guint, guint time) {
            ignoring_errors([&] { paste(row_at(view, x, y).get()); });
            gtk_drag_finish(drag, /*success=*/TRUE, /*del=*/FALSE, time);
          });
}

}  // namespace velkaro::Gui
