/*
 * Builds modal message boxes that block until they are answered, and the empty frame that the form
 * and the list fill. Both message functions make a dialog with new_message and hand it to
 * run_once, which destroys it, so the pointer must not be used after that call. EmptyDialog only
 * builds: whoever makes one adds the buttons, connects the response and shows it.
 */
#include "interface/window/dialogs.h"

#include "interface/window/encoding.h"

namespace velkaro::Gui {
namespace {

GtkDialog* new_message(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons,
                       const char* title, const std::string& text) {
  // The text is an argument of "%s", so a percent sign in a path is shown and not read as a
  // format.
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, buttons, "%s", to_utf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title);
  return GTK_DIALOG(dialog);
}

int run_once(GtkDialog* dialog) {
  const int response = gtk_dialog_run(dialog);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  return response;
}

}  // namespace

void run_error_message(GtkWindow* parent, const std::string& text) {
  GtkDialog* dialog = new_message(parent, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "Error", text);
  gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);
  run_once(dialog);
}

bool run_overwrite_question(GtkWindow* parent, const std::string& path) {
  GtkDialog* dialog = new_message(parent, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "Question",
                                  path + " already exists. Do you want to replace it?");
  gtk_dialog_set_default_response(dialog, GTK_RESPONSE_NO);
  // Closing the window without an answer gives another response than YES, so it counts as no.
  return run_once(dialog) == GTK_RESPONSE_YES;
}

EmptyDialog::EmptyDialog(GtkWindow* parent, const std::string& title)
    : dialog(GTK_DIALOG(gtk_dialog_new())), contents(gtk_vbox_new(FALSE, 4)) {
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_container_set_border_width(GTK_CONTAINER(contents), 8);
  pack_expanding(gtk_dialog_get_content_area(dialog), contents);
}

}  // namespace velkaro::Gui
