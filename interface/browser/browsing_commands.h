// The commands that move through a context without changing it.
#pragma once

#include <string>
#include <vector>

#include "interface/browser/browser.h"

namespace velkaro::Gui {

void menu_back(Browser& browser);
void menu_fwd(Browser& browser);
void menu_refresh(Browser& browser);

// Makes a typed text the working query. A syntax error is shown, and changes nothing.
void entry_wq_activated(Browser& browser, const std::string& text);

// What becomes of the working query q, given the disjunction s of some rows.
enum class IncrementKind {
  and_,    // q and s
  except,  // q except s
  or_,     // q or s
  only,    // s
  not_,    // not s
};

void row_activated(Browser& browser, IncrementKind kind, const std::vector<TreePath>& rows);
void menu_cd(Browser& browser, IncrementKind kind);  // with the selected rows

void menu_collapse(Browser& browser);

// Order the rows of the root.
void col_count_clicked(Browser& browser);
void col_feature_clicked(Browser& browser);

}  // namespace velkaro::Gui
