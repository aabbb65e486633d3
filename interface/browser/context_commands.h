// The commands on a context as a whole. A failure is shown, and leaves the title and the file that
// Save writes as they were.
#pragma once

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// Starts an empty context. Nothing is written until it is saved.
void menu_new(Browser& browser);

// A ".neb" file replaces the open context; a ".ctx" file is added to it.
void menu_open(Browser& browser);

// Both write the whole context twice, as text to the ".ctx" file and then to the ".neb" file.
void menu_save(Browser& browser);
void menu_saveas(Browser& browser);

void menu_close(Browser& browser);

// Read or write chosen sections of a ".ctx" file.
void menu_import_ctx(Browser& browser);
void menu_export_ctx(Browser& browser);

}  // namespace velkaro::Gui
