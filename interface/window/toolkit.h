// GTK in C++ terms: references that release themselves, and signals and timers that call lambdas.
#pragma once

#include <gtk/gtk.h>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace velkaro::Gui {

struct Release {
  void operator()(char* text) const { g_free(text); }
  void operator()(GtkTreePath* path) const { gtk_tree_path_free(path); }
  void operator()(GtkTreeRowReference* row) const { gtk_tree_row_reference_free(row); }
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
  void operator()(void* object) const { g_object_unref(object); }
};

// A string, a tree path, a row reference, an event or one reference to an object.
template <class T>
using Owned = std::unique_ptr<T, Release>;

// A reference of our own to a widget, which stays valid after the widget is destroyed.
inline Owned<GtkWidget> share(GtkWidget* widget) {
  return Owned<GtkWidget>(GTK_WIDGET(g_object_ref_sink(widget)));
}

void report_uncaught(const char* signal, const std::exception& error);

// No exception may unwind through the toolkit. One that ends a handler is reported on standard
// error, and the handler counts as having answered zero.
template <class Handler>
auto guarded(const char* signal, const Handler& handler) -> decltype(handler()) {
  try {
    return handler();
  } catch (const std::exception& error) {
    report_uncaught(signal, error);
    return decltype(handler())();
  }
}

template <class Result, class... Arguments>
struct Slot {
  const char* signal;
  std::function<Result(Arguments...)> handler;

  static Result call(gpointer /*instance*/, Arguments... arguments, gpointer data) {
    const Slot& slot = *static_cast<Slot*>(data);
    return guarded(slot.signal, [&] { return slot.handler(arguments...); });
  }
  static void release(gpointer data, GClosure* /*closure*/) {
    std::default_delete<Slot>()(static_cast<Slot*>(data));
  }
};

template <class Result, class... Arguments>
void connect_slot(gpointer instance, const char* signal, std::function<Result(Arguments...)> f) {
  using Connected = Slot<Result, Arguments...>;
  auto slot = std::make_unique<Connected>(Connected{signal, std::move(f)});
  g_signal_connect_data(instance, signal, G_CALLBACK(&Connected::call), slot.release(),
                        &Connected::release, GConnectFlags{});
}

// The handler takes exactly the signal's arguments, without the instance, and has its result type.
// It lives until the instance is destroyed, and may itself destroy it.
template <class Handler>
void connect(gpointer instance, const char* signal, Handler handler) {
  connect_slot(instance, signal, std::function(std::move(handler)));
}

// Calls a function from the main loop at intervals, until it answers false or the timer is stopped.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { stop(); }

  // Neither may be called by the function itself.
  void start(unsigned milliseconds, std::function<bool()> again);
  void stop();

 private:
  static gboolean tick(gpointer data);

  std::function<bool()> again_;
  guint source_ = 0;
};

// Adds a child to a box, at its natural size or with all the room that is left.
void pack(GtkWidget* box, GtkWidget* child);
void pack_expanding(GtkWidget* box, GtkWidget* child);

}  // namespace velkaro::Gui
