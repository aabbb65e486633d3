#include "interface/window/gui.h"

#include <clocale>

#include "interface/window/main_window.h"

namespace velkaro::Gui {
namespace {

void start_toolkit() {
  g_set_prgname("velkaro");
  if (!gtk_init_check(nullptr, nullptr)) throw Failure("cannot open the display");
  // The toolkit has adopted the user's locale, but numbers in our files are the same everywhere.
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

void main(const Feat& feat, KindPtr<Source> sources, KindPtr<Well> wells) {
  start_toolkit();  // first, since the locale must not change under the update thread
  Context context(feat, std::move(sources), std::move(wells));
  MainWindow(context).run();
}

}  // namespace velkaro::Gui
