#pragma once

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// Asks how the children of the selected rows are to be listed, or the root if none is selected.
// The dialog stays open when a number or a pattern in it is no good.
void menu_expand(Browser& browser);

}  // namespace velkaro::Gui
