#pragma once

#include <string>

#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// A one-line text field whose text is in the locale's encoding.
//
// The widget cannot hold every text: it shows bad bytes as replacement characters, and cuts off
// what is too long. As long as the user has changed nothing, text() is still exactly what was set.
class Entry {
 public:
  explicit Entry(int width, const std::string& text = "");

  GtkWidget* widget() const { return widget_.get(); }

  std::string text() const;
  void set_text(const std::string& text);
  void set_editable(bool editable);

 private:
  const char* shown() const { return gtk_entry_get_text(GTK_ENTRY(widget())); }

  Owned<GtkWidget> widget_ = share(gtk_entry_new());
  std::string last_set_;
  std::string last_set_as_shown_;
};

}  // namespace velkaro::Gui
