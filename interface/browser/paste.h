#pragma once

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// Where things are pasted: the conjunction of the selected features, or else the working query.
Prop selected_update(Browser& browser);

// Applies the clipboard, which stays as it is, to that target. Features come to imply it, objects
// are given it, a query becomes a rule that gives it, and sources and wells move under it.
void menu_paste(Browser& browser);

}  // namespace velkaro::Gui
