// The dialogs of Screen, on the toolkit. Each stays above its parent and goes with it.
#pragma once

#include <string>

#include "interface/browser/dialogs.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

void run_error_message(GtkWindow* parent, const std::string& text);
bool run_overwrite_question(GtkWindow* parent, const std::string& path);

// Only the file dialog is modal.
void open_file_dialog(GtkWindow* parent, FileDialog request);
void open_form_dialog(GtkWindow* parent, FormDialog form);
void open_list_dialog(GtkWindow* parent, ListDialog list);

// What the form and the list start from: a dialog without buttons, and the box for its contents.
struct EmptyDialog {
  EmptyDialog(GtkWindow* parent, const std::string& title);

  GtkDialog* dialog;
  GtkWidget* contents;
};

}  // namespace velkaro::Gui
