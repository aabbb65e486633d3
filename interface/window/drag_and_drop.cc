#include "interface/window/drag_and_drop.h"

#include "interface/browser/errors.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

char target_name[] = "STRING";
const GtkTargetEntry target = {target_name, GTK_TARGET_SAME_APP, 0};

// A view selects a row alone as soon as it is pressed, so only one row could ever be dragged. This
// puts that off until the button is released without a drag.
class SelectionKeeper {
 public:
  static void install(GtkTreeView* view) {
    const auto keeper = std::make_shared<SelectionKeeper>(view);
    connect(view, "button-press-event", [keeper](GdkEventButton* click) -> gboolean {
      keeper->before_press(*click);
      return FALSE;
    });
    connect(view, "event-after", [keeper](GdkEvent* event) { keeper->after(*event); });
    connect(view, "drag-begin", [keeper](GdkDragContext*) { keeper->put_off_ = false; });
  }

  explicit SelectionKeeper(GtkTreeView* view) : view_(view) {}

 private:
  GtkTreeSelection* selection() const { return gtk_tree_view_get_selection(view_); }

  void before_press(const GdkEventButton& click) {
    put_off_ = false;
    const Owned<GtkTreePath> row = row_under(view_, click);
    const bool plain = (click.state & gtk_accelerator_get_default_mod_mask()) == 0;
    pressing_ = plain && row && gtk_tree_selection_path_is_selected(selection(), row.get()) &&
                gtk_tree_selection_count_selected_rows(selection()) > 1;
    gtk_tree_selection_set_select_function(selection(), &may_change, this, nullptr);
  }

  static gboolean may_change(GtkTreeSelection*, GtkTreeModel*, GtkTreePath*, gboolean,
                             gpointer data) {
    auto& keeper = *static_cast<SelectionKeeper*>(data);
    if (keeper.pressing_) keeper.put_off_ = true;
    return !keeper.pressing_;
  }

  void after(const GdkEvent& event) {
    pressing_ = false;
    if (event.type != GDK_BUTTON_RELEASE || !std::exchange(put_off_, false)) return;
    if (const Owned<GtkTreePath> row = row_under(view_, event.button)) {
      gtk_tree_view_set_cursor(view_, row.get(), nullptr, FALSE);
    }
  }

  GtkTreeView* view_;
  bool pressing_ = false;
  bool put_off_ = false;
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
