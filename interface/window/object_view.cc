#include "interface/window/object_view.h"

#include <algorithm>

#include "interface/browser/object_commands.h"
#include "interface/window/drag_and_drop.h"
#include "interface/window/encoding.h"
#include "interface/window/menus.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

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
  g_object_set(cell, "text", "image not found", nullptr);
  gtk_tree_view_column_pack_start(column, cell, FALSE);
  gtk_tree_view_column_add_attribute(column, cell, "visible", lacks_picture);
  return cell;
}

bool has_image(const ObjectLine& line) {
  return std::holds_alternative<preview::Image>(line.preview);
}

}  // namespace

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
  while_detached(view_, [&] {
    gtk_list_store_clear(store_);
    set_row_height(std::ranges::any_of(lines, has_image) ? image_row_height : text_row_height);
    for (const ObjectLine& line : lines) {
      std::visit([&](const auto& preview) { append(line.oid, preview); }, line.preview);
    }
  });
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view_);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    if (lines[row].selected) {
      gtk_tree_selection_select_path(selection, path_of({static_cast<int>(row)}).get());
    }
  }
  gtk_tree_view_columns_autosize(view_);
}

void ObjectView::append(ObjectId oid, const preview::Text& text) {
  gtk_list_store_insert_with_values(store_, nullptr, G_MAXINT, id, oid, description,
                                    to_utf8(text.text).c_str(), -1);
}

void ObjectView::append(ObjectId oid, const preview::Image& image) {
  GdkPixbuf* thumbnail = thumbnail_cache_.thumbnail(image.path);
  gtk_list_store_insert_with_values(store_, nullptr, G_MAXINT, id, oid, picture, thumbnail,
                                    thumbnail != nullptr ? has_picture : lacks_picture, TRUE,
                                    description, to_utf8(image.text).c_str(), -1);
}

void ObjectView::set_row_height(int height) {
  int between_rows = 0;
  int focus_line = 0;
  gtk_widget_style_get(GTK_WIDGET(view_), "vertical-separator", &between_rows, "focus-line-width",
                       &focus_line, nullptr);
  for (GtkCellRenderer* cell : cells_) {
    gtk_cell_renderer_set_padding(cell, 2, 0);
    gtk_cell_renderer_set_fixed_size(cell, -1, height - between_rows - 2 * focus_line);
  }
}

}  // namespace velkaro::Gui
