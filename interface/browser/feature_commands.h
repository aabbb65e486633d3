// The commands on the selected features.
#pragma once

#include "interface/browser/browser.h"

namespace velkaro::Gui {

void menu_copy_features(Browser& browser);

// At the drop of a drag from the tree, copies the features that it carries
// (FeatureTree::drag_begin).
void drop_copy_features(Browser& browser);

// Asks for a feature, and shows it in the tree.
void menu_show(Browser& browser);

// Takes them out of the tree. Objects keep them.
void menu_hide(Browser& browser);

// Asks for a feature, and declares that each of them implies it.
void menu_join(Browser& browser);

}  // namespace velkaro::Gui
