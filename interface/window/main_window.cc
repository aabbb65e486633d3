/*
 * Builds the window around a Browser and is the Screen through which that browser asks for
 * selections and entry texts and shows its results. Control runs both ways: the handlers connected
 * in the constructor start commands on the browser, and the overrides pass its answers on to the
 * entries, the two views, the dialogs and the timer. run blocks in the GTK main loop until quit
 * ends it, and closing the window leads to quit as well.
 */
#include "interface/window/main_window.h"

#include "interface/browser/browsing_commands.h"
#include "interface/browser/file_names.h"
#include "interface/window/dialogs.h"
#include "interface/window/encoding.h"
#include "interface/window/menus.h"
#include "interface/window/tree_views.h"

namespace velkaro::Gui {
namespace {

// Too short to be felt as a delay, and long enough to cost nothing.
constexpr unsigned poll_milliseconds = 40;

}  // namespace

// The browser receives *this as its screen while the window is still being built. As the last
// member, it is constructed when the entries, the views and the timer already exist.
MainWindow::MainWindow(Context& context) : browser_(context, *this) {
  gtk_window_set_title(window(), title("").c_str());
  gtk_window_set_default_size(window(), 800, 600);
  gtk_container_add(GTK_CONTAINER(window()), layout());
  gtk_window_set_focus(window(), query_.widget());

  // The destructor's gtk_widget_destroy can emit this signal too, so quit has to work with no main
  // loop running.
  connect(window(), "destroy", [this] { MainWindow::quit(); });
  connect(query_.widget(), "activate", [this] { entry_wq_activated(browser_, query_.text()); });
  connect(maximum_.widget(), "activate", [this] { browser_.objects.extent_refresh(); });
  features_.connect_to(browser_);
  objects_.connect_to(browser_);
}

// The widgets and the dialogs go first, since their handlers refer to the members.
MainWindow::~MainWindow() { gtk_widget_destroy(window_.get()); }

void MainWindow::run() {
  gtk_widget_show_all(window_.get());
  gtk_main();
}

GtkWidget* MainWindow::layout() {
  GtkWidget* tools = toolbar(browser_);
  // The toolbar comes back with its buttons already packed, so the count of pending updates
  // follows them.
  pack(tools, pending_.widget());

  GtkWidget* panes = gtk_hpaned_new();
  gtk_paned_pack1(GTK_PANED(panes), left_pane(), /*resize=*/TRUE, /*shrink=*/TRUE);
  gtk_paned_pack2(GTK_PANED(panes), right_pane(), /*resize=*/TRUE, /*shrink=*/TRUE);
  gtk_paned_set_position(GTK_PANED(panes), 400);  // or the query would take most of the width

  GtkWidget* box = gtk_vbox_new(FALSE, 8);
  gtk_container_set_border_width(GTK_CONTAINER(box), 8);
  pack(box, menu_bar(browser_, window()));
  pack(box, tools);
  pack_expanding(box, panes);
  return box;
}

GtkWidget* MainWindow::left_pane() {
  GtkWidget* pane = gtk_vbox_new(FALSE, 4);
  pack(pane, query_.widget());
  pack_expanding(pane, scrolled(features_.view()));
  return pane;
}

GtkWidget* MainWindow::right_pane() {
  GtkWidget* counts = gtk_hbox_new(FALSE, 0);
  pack(counts, maximum_.widget());
  pack(counts, gtk_label_new(" objects out of "));
  pack(counts, count_.widget());
  count_.set_editable(false);

  GtkWidget* pane = gtk_vbox_new(FALSE, 4);
  pack(pane, counts);
  pack_expanding(pane, scrolled(objects_.view()));
  return pane;
}

std::vector<TreePath> MainWindow::selected_features() const {
  return selected_paths(features_.view());
}

// The numbers count from zero in the order of the lines last given to show_objects, since the view
// keeps its rows in that order.
std::vector<std::size_t> MainWindow::selected_objects() const {
  return selected_rows(objects_.view());
}

// Unconverted, which is the same for digits and cannot fail for anything else.
std::string MainWindow::maximum_objects() const {
  return gtk_entry_get_text(GTK_ENTRY(maximum_.widget()));
}

void MainWindow::show_title(const std::string& title) {
  gtk_window_set_title(window(), to_utf8(title).c_str());
}

void MainWindow::show_query(const std::string& query) { query_.set_text(query); }

void MainWindow::show_pending(std::size_t updates) { pending_.set_text(std::to_string(updates)); }

void MainWindow::show_objects(const std::vector<ObjectLine>& lines, int out_of) {
  count_.set_text(std::to_string(out_of));
  objects_.show(lines);
}

void MainWindow::show_features(const TreePath& parent, const std::vector<FeatureLine>& lines) {
  features_.show(parent, lines);
}

void MainWindow::collapse(const TreePath& row) { features_.collapse(row); }

// The function runs about 25 times a second while it answers true. A second call replaces the
// function that is still being polled, because start stops the timer first.
void MainWindow::poll(std::function<bool()> again) {
  poller_.start(poll_milliseconds, std::move(again));
}

void MainWindow::error_message(const std::string& text) { run_error_message(window(), text); }

bool MainWindow::confirm_overwrite(const std::string& path) {
  return run_overwrite_question(window(), path);
}

void MainWindow::file_dialog(FileDialog dialog) { open_file_dialog(window(), std::move(dialog)); }

void MainWindow::form_dialog(FormDialog dialog) { open_form_dialog(window(), std::move(dialog)); }

void MainWindow::list_dialog(ListDialog dialog) { open_list_dialog(window(), std::move(dialog)); }

void MainWindow::quit() {
  // The timer stops before the loop does, so no further tick calls into the browser.
  poller_.stop();
  // gtk_main_quit is only valid inside a running loop, and the destructor comes here after run has
  // returned, when the level is 0.
  if (gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace velkaro::Gui
