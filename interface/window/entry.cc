/*
 * Keeps the last text set beside what the widget showed for it; while the widget still shows that,
 * text() returns the original bytes without converting, so it cannot throw Failure for them.
 */
#include "interface/window/entry.h"

#include "interface/window/encoding.h"

namespace velkaro::Gui {

Entry::Entry(int width, const std::string& text) {
  gtk_entry_set_width_chars(GTK_ENTRY(widget()), width);
  set_text(text);
}

std::string Entry::text() const {
  return shown() == last_set_as_shown_ ? last_set_ : from_utf8(shown());
}

void Entry::set_text(const std::string& text) {
  gtk_entry_set_text(GTK_ENTRY(widget()), to_utf8(text).c_str());
  last_set_ = text;
  last_set_as_shown_ = shown();
}

void Entry::set_editable(bool editable) {
  gtk_editable_set_editable(GTK_EDITABLE(widget()), editable);
}

}  // namespace velkaro::Gui
