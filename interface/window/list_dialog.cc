/*
 * Shows rows in a table with buttons that act on the selected ones. The rows come from list.fill,
 * once on opening and again after a button that refills, and show_rows replaces the whole table
 * each time. The response handler keeps the list, since it needs its buttons and fill for as long
 * as the dialog is open.
 */
#include "interface/window/dialogs.h"
#include "interface/window/encoding.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

// In the store, the colour comes before the cells.
constexpr int colour = 0;
constexpr int first_cell = 1;

GtkTreeView* new_table(const std::vector<std::string>& titles) {
  // One string column for the colour and one for each title: three titles make four.
  std::vector<GType> types(first_cell + titles.size(), G_TYPE_STRING);
  GtkTreeView* view =
      new_tree_view(gtk_list_store_newv(static_cast<int>(types.size()), types.data()));
  int cell = first_cell;
  for (const std::string& title : titles) {
    GtkTreeViewColumn* column = add_column(view, title.c_str());
    gtk_tree_view_column_set_resizable(column, TRUE);
    add_text_cell(column, cell, cell == first_cell ? std::optional(colour) : std::nullopt);
    ++cell;
  }
  return view;
}

void show_rows(GtkTreeView* view, const std::vector<ListDialog::Row>& rows) {
  GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(view));
  while_detached(view, [&] {
    gtk_list_store_clear(store);
    for (const ListDialog::Row& row : rows) {
      GtkTreeIter added;
      // A position past the end appends, so the rows keep their order.
      gtk_list_store_insert_with_values(store, &added, G_MAXINT, colour, row.colour, -1);
      int cell = first_cell;
      for (const std::string& text : row.cells) {
        // A row may have fewer cells than there are titles, but not more, since the store has no
        // column for them.
        gtk_list_store_set(store, &added, cell++, to_utf8(text).c_str(), -1);
      }
    }
  });
}

}  // namespace

void open_list_dialog(GtkWindow* parent, ListDialog list) {
  // Filled before any widget is made, so an error thrown here leaves no half-built dialog behind.
  const std::vector<ListDialog::Row> rows = list.fill();
  const EmptyDialog frame(parent, list.title);
  gtk_window_set_default_size(GTK_WINDOW(frame.dialog), 720, 360);
  GtkTreeView* view = new_table(list.columns);
  show_rows(view, rows);
  pack_expanding(frame.contents, scrolled(view));

  // A button's response is its index; those of the toolkit are negative.
  int index = 0;
  for (const ListDialog::Button& button : list.buttons) {
    gtk_dialog_add_button(frame.dialog, button.label.c_str(), index++);
  }
  gtk_dialog_add_button(frame.dialog, "Close", GTK_RESPONSE_CLOSE);

  connect(frame.dialog, "response", [frame, view, list = std::move(list)](int response) {
    // Closing the window also gives a negative response, so only the indices of list.buttons get
    // past this test.
    if (response < 0) {
      gtk_widget_destroy(GTK_WIDGET(frame.dialog));
      return;
    }
    const ListDialog::Button& button = list.buttons[response];
    button.action(selected_rows(view));
    // Filled after the action, so that the table shows what the action changed.
    if (button.refills) show_rows(view, list.fill());
  });
  gtk_widget_show_all(GTK_WIDGET(frame.dialog));
}

}  // namespace velkaro::Gui
