/*
 * Shows the features in a two-column tree and turns clicks, expansions and drags into browser
 * commands. New rows come in through show, which first makes the feature column wide enough and
 * then replaces the children of one row or, for an empty parent, the whole tree. Rows are named by
 * their indices in both directions, so the order in the store must be the order of the lines
 * given.
 */
#include "interface/window/feature_view.h"

#include <algorithm>
#include <ranges>

#include "interface/browser/browsing_commands.h"
#include "interface/browser/feature_commands.h"
#include "interface/browser/paste.h"
#include "interface/window/drag_and_drop.h"
#include "interface/window/encoding.h"
#include "interface/window/menus.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

// The order must match the types given to gtk_tree_store_new; store_columns is their number.
enum StoreColumn { count, feature, colour, store_columns };

constexpr int cell_margins = 12;
constexpr int widest_column = 30'000;  // X cannot make a window much wider

int width_of(GtkTreeView* view, std::string_view text) {
  const Owned<PangoLayout> layout(
      gtk_widget_create_pango_layout(GTK_WIDGET(view), to_utf8(text).c_str()));
  int width = 0;
  pango_layout_get_pixel_size(layout.get(), &width, nullptr);
  return width + cell_margins;
}

}  // namespace

FeatureView::FeatureView()
    : store_(gtk_tree_store_new(store_columns, G_TYPE_INT, G_TYPE_STRING, G_TYPE_STRING)),
      view_(new_tree_view(store_)),
      count_column_(add_column(view_, "Count")),
      feature_column_(add_column(view_, "Feature")) {
  add_text_cell(count_column_, count);
  add_text_cell(feature_column_, feature, colour);
  gtk_tree_view_set_expander_column(view_, feature_column_);
  gtk_tree_view_set_headers_clickable(view_, TRUE);

  // With fixed sizes the view lays out only the rows in sight, instead of measuring every one.
  gtk_tree_view_column_set_sizing(count_column_, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_sizing(feature_column_, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_fixed_width(count_column_, width_of(view_, "0000000"));
  // GTK allows this mode only when every column has fixed sizing, so it comes after the calls
  // above.
  gtk_tree_view_set_fixed_height_mode(view_, TRUE);
}

void FeatureView::connect_to(Browser& browser) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view_);
  connect(count_column_, "clicked", [&browser] { col_count_clicked(browser); });
  connect(feature_column_, "clicked", [&browser] { col_feature_clicked(browser); });
  connect(view_, "row-activated", [&browser](GtkTreePath* path, GtkTreeViewColumn*) {
    row_activated(browser, IncrementKind::and_, {indices_of(path)});
  });
  connect(view_, "row-expanded", [this, &browser](GtkTreeIter*, GtkTreePath* path) {
    // The signal is emitted inside gtk_tree_view_expand_row, so without this test show would
    // report its own expansion to the browser as a new request.
    if (!showing_) browser.features.row_expanded(indices_of(path));
  });
  connect(view_, "row-collapsed", [&browser](GtkTreeIter*, GtkTreePath* path) {
    browser.features.row_collapsed(indices_of(path));
  });
  on_right_click(view_, [=, this, menu = ctx_menu(browser, view_)](const GdkEventButton& click) {
    const Owned<GtkTreePath> row = row_under(view_, click);
    // An existing selection is left alone, even if the click is on another row; the row under the
    // pointer is selected only when nothing else is.
    if (row && gtk_tree_selection_count_selected_rows(selection) == 0) {
      gtk_tree_selection_select_path(selection, row.get());
    }
    pop_up(menu, click);
  });
  make_drag_source(
      view_, GDK_BUTTON1_MASK, [&browser] { browser.features.drag_begin(); },
      [selection, &browser] {
        drop_copy_features(browser);
        // In a drop on this same view the data is fetched before the drop handler below runs, so
        // the dragged rows are already unselected when it selects the row under the drop for the
        // paste.
        gtk_tree_selection_unselect_all(selection);
      });
  make_drop_destination(view_, [selection, &browser](GtkTreePath* row) {
    if (row != nullptr) {
      gtk_tree_selection_select_path(selection, row);
    } else {
      gtk_tree_selection_unselect_all(selection);
    }
    menu_paste(browser);
  });
}

void FeatureView::show(const TreePath& parent, const std::vector<FeatureLine>& lines) {
  make_room(lines, static_cast<int>(parent.size()));
  if (parent.empty()) {
    while_detached(view_, [&] { replace_children(nullptr, lines); });
    return;
  }
  const Owned<GtkTreePath> path = path_of(parent);
  GtkTreeIter row;
  // The parent must name a row that is in the store, since the iterator is used without a check.
  gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), &row, path.get());
  replace_children(&row, lines);
  showing_ = true;
  gtk_tree_view_expand_row(view_, path.get(), FALSE);
  showing_ = false;
}

void FeatureView::collapse(const TreePath& row) {
  gtk_tree_view_collapse_row(view_, path_of(row).get());
}

// The store takes time in proportion to a row's index, so all the work is done at the front. The
// last of the old rows goes last, or else the parent would collapse on the way.
void FeatureView::replace_children(GtkTreeIter* parent, const std::vector<FeatureLine>& lines) {
  GtkTreeIter old;
  const int old_rows = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), parent);
  gtk_tree_model_iter_children(GTK_TREE_MODEL(store_), &old, parent);
  // Each removal moves the iterator on to the next sibling, so with three old rows this removes
  // two and stops at the last. With none, the iterator is not valid and is not touched.
  for (int i = 1; i < old_rows; ++i) gtk_tree_store_remove(store_, &old);
  // Every line goes in at index 0, so a, b, c are inserted as c, b, a to end up in order.
  for (const FeatureLine& line : std::views::reverse(lines)) prepend(parent, line);
  // Iterators of a GtkTreeStore survive insertions, so this one still names the last old row, now
  // behind the new ones.
  if (old_rows > 0) gtk_tree_store_remove(store_, &old);
}

void FeatureView::prepend(GtkTreeIter* parent, const FeatureLine& line) {
  GtkTreeIter row;
  gtk_tree_store_insert_with_values(store_, &row, parent, 0, count, line.count, feature,
                                    to_utf8(line.text).c_str(), colour, line.colour, -1);
  // The view draws an expander only beside a row that has a child.
  GtkTreeIter placeholder;
  // To replace_children the placeholder is an old row like any other, so the first show for this
  // row removes it.
  if (line.expandable) gtk_tree_store_prepend(store_, &placeholder, &row);
}

// Widens the feature column for new rows. Only those with the longest texts are measured.
void FeatureView::make_room(const std::vector<FeatureLine>& lines, int depth) {
  // The length in bytes is only a rough guide to the width in pixels, so up to 50 candidates are
  // measured and not just the longest.
  std::vector<FeatureLine> longest(std::min<std::size_t>(lines.size(), 50));
  const auto length = [](const FeatureLine& line) { return line.text.size(); };
  std::ranges::partial_sort_copy(lines, longest, std::ranges::greater(), length, length);

  int expander = 0;
  gtk_widget_style_get(GTK_WIDGET(view_), "expander-size", &expander, nullptr);
  // Top-level rows are indented by one step and their children by two: with an expander of 12
  // pixels, 24 and 48.
  const int indent = (depth + 1) * (expander + cell_margins);
  // A new top level may also narrow the column, as its old rows are gone. Deeper rows can only
  // widen it, since the others stay. The 1 keeps the width above zero for an empty list.
  int width = depth == 0 ? 1 : gtk_tree_view_column_get_fixed_width(feature_column_);
  for (const FeatureLine& line : longest) {
    width = std::max(width, indent + width_of(view_, line.text));
  }
  gtk_tree_view_column_set_fixed_width(feature_column_, std::min(width, widest_column));
}

}  // namespace velkaro::Gui
