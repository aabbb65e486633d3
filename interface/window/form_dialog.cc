/*
 * Builds a form from the fields of a FormDialog and passes the edited fields to form.ok when the
 * user presses OK. add_field makes the widgets field by field, and as_edited reads them back by
 * the same index, so the two vectors must stay in step. The response handler holds the form and
 * shares the entries, because open_form_dialog returns while the dialog is still open.
 */
#include "interface/window/dialogs.h"
#include "interface/window/entry.h"

namespace velkaro::Gui {
namespace {

// The widgets of one field. Either may be missing.
struct FieldWidgets {
  GtkToggleButton* check = nullptr;
  std::shared_ptr<Entry> entry;
};

GtkWidget* entry_row(const std::shared_ptr<Entry>& entry, const FormDialog::Field& field) {
  GtkWidget* row = gtk_hbox_new(FALSE, 4);
  pack_expanding(row, entry->widget());
  if (field.browse) {
    GtkWidget* button = gtk_button_new_with_label("Browse...");
    connect(button, "clicked", [entry, browse = field.browse] {
      // The callback holds a share of the entry, so the entry still exists if a path is chosen
      // after the form has closed.
      browse([entry](const std::string& path) { entry->set_text(path); });
    });
    pack(row, button);
  }
  return row;
}

FieldWidgets add_field(GtkWidget* box, const FormDialog::Field& field, bool enter_is_ok) {
  FieldWidgets widgets;
  if (!field.label.empty()) {
    widgets.check = GTK_TOGGLE_BUTTON(gtk_check_button_new_with_label(field.label.c_str()));
    gtk_toggle_button_set_active(widgets.check, field.on);
    pack(box, GTK_WIDGET(widgets.check));
  }
  if (field.width > 0) {
    widgets.entry = std::make_shared<Entry>(field.width, field.text);
    gtk_entry_set_activates_default(GTK_ENTRY(widgets.entry->widget()), enter_is_ok);
    pack(box, entry_row(widgets.entry, field));
  }
  if (widgets.check != nullptr && widgets.entry) {
    const auto follow_check = [widgets] {
      widgets.entry->set_editable(gtk_toggle_button_get_active(widgets.check));
    };
    // The box got its state before the handler is connected, so the entry has to be brought in
    // line once by hand.
    follow_check();
    connect(widgets.check, "toggled", follow_check);
  }
  return widgets;
}

// Works on a copy, so form.fields keeps its first values however often OK is pressed. A part
// without a widget keeps the value it came with.
FormDialog::Fields as_edited(FormDialog::Fields fields, const std::vector<FieldWidgets>& widgets) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (widgets[i].check != nullptr) fields[i].on = gtk_toggle_button_get_active(widgets[i].check);
    if (widgets[i].entry) fields[i].text = widgets[i].entry->text();
  }
  return fields;
}

}  // namespace

void open_form_dialog(GtkWindow* parent, FormDialog form) {
  const EmptyDialog frame(parent, form.title);
  std::vector<FieldWidgets> widgets;
  widgets.reserve(form.fields.size());
  for (const FormDialog::Field& field : form.fields) {
    widgets.push_back(add_field(frame.contents, field, form.enter_is_ok));
  }
  gtk_dialog_add_buttons(frame.dialog, "Cancel", GTK_RESPONSE_CANCEL, "OK", GTK_RESPONSE_OK,
                         nullptr);
  if (form.enter_is_ok) gtk_dialog_set_default_response(frame.dialog, GTK_RESPONSE_OK);

  connect(frame.dialog, "response", [frame, widgets, form = std::move(form)](int response) {
    // If form.ok returns false, the dialog stays open with the user's edits; any response other
    // than OK closes it without calling form.ok.
    if (response != GTK_RESPONSE_OK || form.ok(as_edited(form.fields, widgets))) {
      gtk_widget_destroy(GTK_WIDGET(frame.dialog));
    }
  });
  gtk_widget_show_all(GTK_WIDGET(frame.dialog));
}

}  // namespace velkaro::Gui
