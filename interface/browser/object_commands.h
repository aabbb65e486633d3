// The commands on the selected objects, which are all those of the working query when no row is
// selected.
#pragma once

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// Opens the first of them in its outside program.
void menu_open_objects(Browser& browser);

// Makes an object where a paste would put it, and copies it.
void menu_make(Browser& browser);

// A source is under the objects when all of its own are among them, and over them when one is.
void menu_copy_objects(Browser& browser);
void menu_copy_sources_under(Browser& browser);
void menu_copy_sources_over(Browser& browser);
void menu_copy_query(Browser& browser);

// At the drop of a drag from the list, copies the objects that it carries, which are only those
// selected as it began (ObjectList::drag_begin).
void drop_copy_objects(Browser& browser);

// Each empties the clipboard. An object of a source goes only with its source, or with a query,
// whose deletion is a rule that also removes the objects to come.
void menu_delete_objects(Browser& browser);
void menu_delete_sources_under(Browser& browser);
void menu_delete_sources_over(Browser& browser);
void menu_delete_query(Browser& browser);

// Makes the features that they share the working query.
void menu_intent(Browser& browser);

}  // namespace velkaro::Gui
