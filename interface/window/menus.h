// The menus and the toolbar: which label runs which command.
#pragma once

#include "interface/browser/browser.h"
#include "interface/window/toolkit.h"

namespace velkaro::Gui {

// Also gives the window the accelerators of the items.
GtkWidget* menu_bar(Browser& browser, GtkWindow* window);

GtkWidget* toolbar(Browser& browser);

// The pop-up menus of the feature tree and of the object list. Each belongs to its view.
GtkMenu* ctx_menu(Browser& browser, GtkTreeView* view);
GtkMenu* extent_menu(Browser& browser, GtkTreeView* view);

void pop_up(GtkMenu* menu, const GdkEventButton& click);

}  // namespace velkaro::Gui
