/*
 * Runs the single GLib timeout behind Timer, and holds the small helpers for boxes and for
 * reporting exceptions.
 */
#include "interface/window/toolkit.h"

#include <cstdio>

namespace velkaro::Gui {

void report_uncaught(const char* signal, const std::exception& error) {
  std::fprintf(stderr, "In callback for signal %s, uncaught exception: %s\n", signal, error.what());
}

void Timer::start(unsigned milliseconds, std::function<bool()> again) {
  stop();
  again_ = std::move(again);
  source_ = g_timeout_add(milliseconds, &Timer::tick, this);
}

void Timer::stop() {
  if (source_ != 0) g_source_remove(std::exchange(source_, 0));
}

gboolean Timer::tick(gpointer data) {
  Timer& timer = *static_cast<Timer*>(data);
  // An exception counts as false, so a function that throws is not called again.
  if (guarded("timeout", timer.again_)) return G_SOURCE_CONTINUE;
  // GLib removes the source on this return, so a later stop must not.
  timer.source_ = 0;
  return G_SOURCE_REMOVE;
}

void pack(GtkWidget* box, GtkWidget* child) {
  gtk_box_pack_start(GTK_BOX(box), child, FALSE, FALSE, 0);
}

void pack_expanding(GtkWidget* box, GtkWidget* child) {
  gtk_box_pack_start(GTK_BOX(box), child, TRUE, TRUE, 0);
}

}  // namespace velkaro::Gui
