#include "interface/browser/browser.h"

#include "interface/browser/texts.h"

namespace velkaro::Gui {

void Browser::refresh(bool force) {
  history.current().nb_objects = context.extent().cardinal();
  wq_refresh();
  objects.extent_refresh();
  // Last, since a faulty filter makes it fail.
  features.model_refresh(force);
}

void Browser::wq_refresh() { screen.show_query(string_of_query(context, context.wq())); }

void Browser::refresh_when_idle() {
  screen.poll([this] {
    const std::size_t pending = context.nb_updates();
    screen.show_pending(pending);
    if (pending == 0) {
      refresh();
      // What the update thread could not do, such as an import for which memory ran out.
      for (const std::string& report : context.take_reports()) screen.error_message(report);
    }
    return pending > 0;
  });
}

}  // namespace velkaro::Gui
