/*
 * Shows the browser's objects as rows of a GtkListStore and turns mouse actions on them into
 * commands. show sets a common row height, then either refills the store or, if some lines are
 * kept, changes it in place through update_rows; both ways write the cells with set. Images come
 * from the thumbnail cache, and the store's two flags decide whether a row shows a picture, a
 * notice or neither.
 */
#include "interface/window/object_view.h"

#include <algorithm>

#include "interface/browser/object_commands.h"
#include "interface/window/drag_and_drop.h"
#include "interface/window/encoding.h"
#include "interface/window/menus.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

// The order must match the types given to gtk_list_store_new, and store_columns is their number. A
// row for an image has exactly one of the two flags set, and a row for text has neither.
enum StoreColumn { id, picture, has_picture, lacks_picture, description, store_columns };

constexpr int text_row_height = 20;
constexpr int image_row_height = 120;

GtkCellRenderer* add_picture_cell(GtkTreeViewColumn* column) {
  GtkCellRenderer* cell = gtk_cell_renderer_pixbuf_new();
  gtk_tree_view_column_pack_start(column, cell, FALSE);
  gtk_tree_view_column_add_attribute(column, cell, "pixbuf", picture);
  gtk_tree_view_column_add_attribute(column, cell, "visible", has_picture);
  return cell;
}

GtkCellRenderer* add_missing_picture_cell(GtkTreeViewColumn* column) {
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  // The text is fixed for the whole cell, so the store only has to say in which rows it is
  // visible.
  g_object_set(cell, "text", "image not found", nullptr);
  gtk_tree_view_column_pack_start(column, cell, FALSE);
  gtk_tree_view_column_add_attribute(column, cell, "visible", lacks_picture);
  return cell;
}

bool has_image(const ObjectLine& line) {
  return std::holds_alternative<preview::Image>(line.preview);
}

}  // namespace

// new_tree_view takes over the reference to the store, so both members are plain pointers that are
// good for as long as the view exists. store_ has to be declared first, as view_ is made from it.
ObjectView::ObjectView()
    : store_(gtk_list_store_new(store_columns, G_TYPE_INT, GDK_TYPE_PIXBUF, G_TYPE_BOOLEAN,
                                G_TYPE_BOOLEAN, G_TYPE_STRING)),
      view_(new_tree_view(store_)) {
  cells_.push_back(add_text_cell(add_column(view_, "Id"), id));
  GtkTreeViewColumn* thumbnails = add_column(view_, "");
  cells_.push_back(add_picture_cell(thumbnails));
  cells_.push_back(add_missing_picture_cell(thumbnails));
  cells_.push_back(add_text_cell(add_column(view_, "Description"), description));
}

void ObjectView::connect_to(Browser& browser) {
  on_right_click(view_, [this, menu = extent_menu(browser, view_)](const GdkEventButton& click) {
    const Owned<GtkTreePath> row = row_under(view_, click);
    // A click on an unselected row selects that row alone, and one inside the selection leaves it
    // as it is. With rows 2 and 5 selected, clicking 5 keeps both and clicking 3 leaves only 3.
    // Below the last row there is no path, and nothing changes.
    if (row &&
        !gtk_tree_selection_path_is_selected(gtk_tree_view_get_selection(view_), row.get())) {
      gtk_tree_view_set_cursor(view_, row.get(), nullptr, FALSE);
    }
    pop_up(menu, click);
  });
  make_drag_source(
      view_, GDK_BUTTON1_MASK | GDK_BUTTON2_MASK, [&browser] { browser.objects.drag_begin(); },
      [&browser] { drop_copy_objects(browser); });
}

void ObjectView::show(const std::vector<ObjectLine>& lines) {
  // One image is enough to make all the rows tall, since the height is set on the cells, which the
  // rows share.
  set_row_height(std::ranges::any_of(lines, has_image) ? image_row_height : text_row_height);
  // No kept line, as with an empty list, means a full refill, in which the old selection is lost.
  if (std::ranges::any_of(lines, &ObjectLine::kept)) {
    update_rows(lines);
  } else {
    // All the rows are new, and the view need not follow them one by one.
    while_detached(view_, [&] {
      gtk_list_store_clear(store_);
      for (const ObjectLine& line : lines) {
        GtkTreeIter row;
        gtk_list_store_append(store_, &row);
        set(row, line);
      }
    });
  }
  gtk_tree_view_columns_autosize(view_);
}

// The rows and the lines are in the same order. The rows that a kept line passes on the way to its
// own are gone, and a line that is not kept is a new row before the next one. Changed in place, the
// view keeps the selection, the cursor and the row that Shift selects from.
void ObjectView::update_rows(const std::vector<ObjectLine>& lines) {
  GtkTreeModel* rows = GTK_TREE_MODEL(store_);
  GtkTreeIter row;
  bool more = gtk_tree_model_get_iter_first(rows, &row);
  // The column is an int and GTK writes it through this pointer, so ObjectId must have the size of
  // an int.
  const auto oid_of = [&](GtkTreeIter& at) {
    ObjectId oid = Oid::none;
    gtk_tree_model_get(rows, &at, id, &oid, -1);
    return oid;
  };
  for (const ObjectLine& line : lines) {
    while (line.kept && more && oid_of(row) != line.oid) {
      // Removal moves the iterator to the next row, and answers false if there is none.
      more = gtk_list_store_remove(store_, &row);
    }
    if (line.kept && more) {
      set(row, line);
      more = gtk_tree_model_iter_next(rows, &row);
    } else {
      GtkTreeIter added;
      // With no row left the sibling is null, which makes GTK append the new row at the end.
      gtk_list_store_insert_before(store_, &added, more ? &row : nullptr);
      set(added, line);
    }
  }
  while (more) more = gtk_list_store_remove(store_, &row);
}

void ObjectView::set(GtkTreeIter& row, const ObjectLine& line) {
  if (const auto* image = std::get_if<preview::Image>(&line.preview)) {
    GdkPixbuf* thumbnail = thumbnail_cache_.thumbnail(image->path);
    gtk_list_store_set(store_, &row, id, line.oid, picture, thumbnail, has_picture,
                       thumbnail != nullptr, lacks_picture, thumbnail == nullptr, description,
                       to_utf8(image->text).c_str(), -1);
  } else {
    const std::string& text = std::get<preview::Text>(line.preview).text;
    // A row changed in place may have held a picture before, so the picture and both flags are
    // cleared explicitly.
    gtk_list_store_set(store_, &row, id, line.oid, picture, static_cast<GdkPixbuf*>(nullptr),
                       has_picture, FALSE, lacks_picture, FALSE, description, to_utf8(text).c_str(),
                       -1);
  }
}

void ObjectView::set_row_height(int height) {
  int between_rows = 0;
  int focus_line = 0;
  gtk_widget_style_get(GTK_WIDGET(view_), "vertical-separator", &between_rows, "focus-line-width",
                       &focus_line, nullptr);
  for (GtkCellRenderer* cell : cells_) {
    gtk_cell_renderer_set_padding(cell, 2, 0);
    // The view adds its separator and the focus line, above and below, to the height of a cell, so
    // they are subtracted first. For a height of 20, a separator of 2 and a focus line of 1, the
    // cell gets 20 - 2 - 2 = 16. The width of -1 stays natural.
    gtk_cell_renderer_set_fixed_size(cell, -1, height - between_rows - 2 * focus_line);
  }
}

}  // namespace velkaro::Gui
