#include "interface/window/drag_and_drop.h"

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
// and Shift selects a new range. So the view is not given such a press until the button is released
// without a drag, and then it makes of it exactly what it would have made at once: the selection,
// the cursor and the row that Shift selects from. Until then all three stay as they were.
//
// A press on a row that is not selected goes to the view at once, so that the row is among those
// dragged. The presses that the toolkit adds for a double click go with the press that they follow.
// The rows may change while the button is held: the presses are given to the row that was pressed,
// wherever it is by then, and forgotten if it is gone.
class PressOnSelection {
 public:
  // After the drag source's own handlers, which must see every press as it comes.
  static void install(GtkTreeView* view, int button_mask) {
    const auto deferral = std::make_shared<PressOnSelection>(view, button_mask);
    connect(view, "button-press-event",
            [deferral](GdkEventButton* press) -> gboolean { return deferral->hold(*press); });
    connect(view, "button-release-event", [deferral](GdkEventButton*) -> gboolean {
      deferral->hand_over();
      return FALSE;
    });
    connect(view, "drag-begin", [deferral](GdkDragContext*) { deferral->forget(); });
  }

  PressOnSelection(GtkTreeView* view, int button_mask) : view_(view), buttons_(button_mask) {}

 private:
  // Whether the press is kept from the view for now.
  bool hold(const GdkEventButton& press) {
    if (press.type == GDK_BUTTON_PRESS) {
      forget();  // whatever an earlier press left, if its release went elsewhere
      if (!starts_drags(press.button)) return false;
      const Owned<GtkTreePath> row = row_under(view_, press);
      if (!row || !gtk_tree_selection_path_is_selected(selection(), row.get())) return false;
      pressed_.reset(gtk_tree_row_reference_new(gtk_tree_view_get_model(view_), row.get()));
      gtk_widget_grab_focus(GTK_WIDGET(view_));  // as the view does at a press
    } else if (held_.empty()) {
      return false;
    }
    held_.emplace_back(gdk_event_copy(reinterpret_cast<const GdkEvent*>(&press)));
    return true;
  }

  void hand_over() {
    const std::vector<Owned<GdkEvent>> presses = std::exchange(held_, {});
    const Owned<GtkTreeRowReference> pressed = std::move(pressed_);
    for (const Owned<GdkEvent>& press : presses) {
      // The view may have been listed again by the last press, if it was a double click.
      const Owned<GtkTreePath> row(gtk_tree_row_reference_get_path(pressed.get()));
      if (!row || !aim_at(row.get(), press->button)) return;
      // To the view's own handler alone: the drag source has seen the press already.
      GTK_WIDGET_GET_CLASS(view_)->button_press_event(GTK_WIDGET(view_), &press->button);
    }
  }

  // Moves a press that no longer falls on the row to the row's middle, and answers whether the row
  // is on show. Not to its edge: where two rows meet, the view takes the line for the upper one.
  bool aim_at(GtkTreePath* row, GdkEventButton& press) const {
    const Owned<GtkTreePath> under = row_under(view_, press);
    if (under && gtk_tree_path_compare(under.get(), row) == 0) return true;
    GdkRectangle area;
    gtk_tree_view_get_background_area(view_, row, nullptr, &area);
    if (area.height <= 0) return false;
    press.y = area.y + (area.height / 2.0);
    return true;
  }

  void forget() {
    held_.clear();
    pressed_.reset();
  }

  bool starts_drags(guint button) const {
    return button >= 1 && button <= 5 && (buttons_ & (GDK_BUTTON1_MASK << (button - 1))) != 0;
  }

  GtkTreeSelection* selection() const { return gtk_tree_view_get_selection(view_); }

  GtkTreeView* view_;
  int buttons_;
  std::vector<Owned<GdkEvent>> held_;  // the presses that the view has not seen yet
  Owned<GtkTreeRowReference> pressed_;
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
  catch_display_errors_during_drags(view);
  connect(view, "drag-begin", [begin = std::move(begin)](GdkDragContext*) { begin(); });
  gtk_drag_source_set(GTK_WIDGET(view), static_cast<GdkModifierType>(button_mask), &target, 1,
                      GDK_ACTION_MOVE);
  PressOnSelection::install(view, button_mask);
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
