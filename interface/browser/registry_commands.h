// The commands on the sources, the wells and the rules of a context.
#pragma once

#include <string>
#include <vector>

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// Asks for a file or a directory, and makes it a source under the working query. Tells the user if
// it cannot be read, or not in the memory there is.
void menu_import_file(Browser& browser);

// Has every source look for changes, and then tells of those that failed.
void menu_import_update(Browser& browser);

// Asks for a file, and makes it a well of the working query.
void menu_export_file(Browser& browser);

// Removes those of the sources that can be removed, and their objects with them. Tells of the
// others.
void final_sources(Browser& browser, const std::vector<std::string>& names);

// The lists of sources, wells and rules. Each shows what there was when it was last filled.
void menu_import_list(Browser& browser);
void menu_export_list(Browser& browser);
void menu_rule_list(Browser& browser);

}  // namespace velkaro::Gui
