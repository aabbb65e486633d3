/*
 * Declares the window class, which inherits Screen privately: outside code can construct it and
 * call run, while the browser reaches the overrides through the Screen reference that the
 * constructor gives it. The order of the data members matters, since the browser comes last and is
 * therefore destroyed before the widgets and the timer.
 */
#pragma once

#include "interface/browser/browser.h"
#include "interface/window/entry.h"
#include "interface/window/feature_view.h"
#include "interface/window/object_view.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// The application's window, and the browser that it is the screen of.
class MainWindow : private Screen {
 public:
  explicit MainWindow(Context& context);
  // The signal handlers hold this object's address, so it must stay where it was constructed.
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  // Shows the window, and returns when the user has quit or closed it.
  void run();

 private:
  GtkWindow* window() const { return GTK_WINDOW(window_.get()); }
  GtkWidget* layout();
  GtkWidget* left_pane();
  GtkWidget* right_pane();

  std::vector<TreePath> selected_features() const override;
  std::vector<std::size_t> selected_objects() const override;
  std::string maximum_objects() const override;
  void show_title(const std::string& title) override;
  void show_query(const std::string& query) override;
  void show_pending(std::size_t updates) override;
  void show_objects(const std::vector<ObjectLine>& lines, int out_of) override;
  void show_features(const TreePath& parent, const std::vector<FeatureLine>& lines) override;
  void collapse(const TreePath& row) override;
  void poll(std::function<bool()> again) override;
  void error_message(const std::string& text) override;
  bool confirm_overwrite(const std::string& path) override;
  void file_dialog(FileDialog dialog) override;
  void form_dialog(FormDialog dialog) override;
  void list_dialog(ListDialog dialog) override;
  void quit() override;

  // Our own reference keeps the pointer valid after the user has closed the window, when the
  // destructor destroys it once more.
  Owned<GtkWidget> window_ = share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  Entry pending_{8};
  Entry query_{60};
  Entry maximum_{8, std::to_string(ObjectList::default_maximum)};
  Entry count_{8};
  FeatureView features_;
  ObjectView objects_;
  Timer poller_;
  Browser browser_;
};

}  // namespace velkaro::Gui
