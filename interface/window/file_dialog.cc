#include "interface/window/dialogs.h"
#include "src/platform/files.h"
#include "src/support/text.h"

namespace velkaro::Gui {
namespace {

using Purpose = FileDialog::Purpose;

// The chooser takes its own responses to mean "enter the selected directory". One that it does not
// know reaches us whatever is selected.
constexpr int take_as_selected = 1;

// The chooser is always given a directory. Without one it starts among the recent files, where it
// ignores a typed path and a click on its empty path bar crashes it.
void start_at(GtkFileChooser* chooser, const std::string& start) {
  const Owned<char> path(g_canonicalize_filename(start.c_str(), nullptr));
  const bool names_directory = start.ends_with(G_DIR_SEPARATOR);
  if (!names_directory && file_exists(path.get())) {
    gtk_file_chooser_set_filename(chooser, path.get());
    return;
  }
  Owned<char> directory(names_directory ? g_strdup(path.get()) : g_path_get_dirname(path.get()));
  if (!is_directory(directory.get())) directory.reset(g_get_current_dir());
  gtk_file_chooser_set_current_folder(chooser, directory.get());
}

void show_only(GtkFileChooser* chooser, const std::vector<std::string>& patterns) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, join(patterns, ", ").c_str());
  for (const std::string& pattern : patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
  gtk_file_chooser_add_filter(chooser, filter);
}

// The chooser brings in the toolkit's list of recent files, which is written into the user's data
// directory when the main loop ends. The toolkit makes the chooser's settings directory, but not
// that one, which the XDG base directory rules leave to whoever writes there first.
void make_data_directory() { g_mkdir_with_parents(g_get_user_data_dir(), 0700); }

Owned<char> chosen_path(GtkFileChooser* chooser, Purpose purpose) {
  Owned<char> path(gtk_file_chooser_get_filename(chooser));
  if (path || purpose != Purpose::read_file_or_directory) return path;
  return Owned<char>(gtk_file_chooser_get_current_folder(chooser));
}

}  // namespace

void open_file_dialog(GtkWindow* parent, FileDialog request) {
  const int ok =
      request.purpose == Purpose::read_file_or_directory ? take_as_selected : GTK_RESPONSE_OK;
  make_data_directory();
  GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.c_str(), parent,
                                                  request.purpose == Purpose::write_file
                                                      ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                      : GTK_FILE_CHOOSER_ACTION_OPEN,
                                                  "Cancel", GTK_RESPONSE_CANCEL, "OK", ok, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), ok);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);

  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  start_at(chooser, request.start.value_or("./"));
  if (!request.patterns.empty()) show_only(chooser, request.patterns);

  connect(dialog, "response", [dialog, chooser, ok, request = std::move(request)](int response) {
    const Owned<char> path = response == ok ? chosen_path(chooser, request.purpose) : nullptr;
    if (response == ok && !path) return;
    gtk_widget_destroy(dialog);
    if (path) request.action(path.get());
  });
  gtk_widget_show(dialog);
}

}  // namespace velkaro::Gui
