/*
 * Turns what the user does with rows, typed text and column headings into a new working query, a
 * step in the history or another row order, and then refreshes the screen. Increments are composed
 * as text and go through the same parser as typed queries.
 */
#include "interface/browser/browsing_commands.h"

#include <utility>

#include "interface/browser/errors.h"
#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

void cd_rel(Context& context, const std::string& text) {
  context.wq_incr(parse_of_string(context, &Context::parse_incr_query, text));
}

void apply(Context& context, IncrementKind kind, const std::string& selection) {
  switch (kind) {
    case IncrementKind::and_:
      return cd_rel(context, selection);
    case IncrementKind::except:
      // Read as an increment, "not s" narrows the current query to q except s. The same text under
      // not_ goes to cd_abs and replaces the query.
      return cd_rel(context, "not " + selection);
    case IncrementKind::or_:
      return cd_rel(context, "or " + selection);
    case IncrementKind::only:
      return cd_abs(context, selection);
    case IncrementKind::not_:
      return cd_abs(context, "not " + selection);
  }
}

void order_root(Browser& browser, RowOrder order) {
  if (std::exchange(browser.history.current().root_view.row_order, order) != order) {
    browser.refresh();
  }
}

}  // namespace

void menu_back(Browser& browser) {
  browser.history.state_backward();
  browser.refresh(/*force=*/false);
}

void menu_fwd(Browser& browser) {
  browser.history.state_forward();
  browser.refresh(/*force=*/false);
}

void menu_refresh(Browser& browser) { browser.refresh(); }

void entry_wq_activated(Browser& browser, const std::string& text) {
  // A rejected text returns here, before the history gets a new state.
  if (!showing_syntax_errors(browser.screen, [&] { cd_abs(browser.context, text); })) return;
  browser.history.state_new();
  browser.refresh();
}

void row_activated(Browser& browser, IncrementKind kind, const std::vector<TreePath>& rows) {
  const Features features = browser.features.features_at(rows);
  // The parentheses keep the disjunction whole: rows a and b under not_ give "not (a or b)", not
  // "not a or b".
  apply(browser.context, kind, "(" + join_features(browser.context, features, "or") + ")");
  browser.history.state_new();
  browser.refresh();
}

void menu_cd(Browser& browser, IncrementKind kind) {
  row_activated(browser, kind, browser.screen.selected_features());
}

void menu_collapse(Browser& browser) {
  for (const TreePath& path : browser.screen.selected_features()) {
    browser.features.row_collapsed(path);
    browser.screen.collapse(path);
  }
}

void col_count_clicked(Browser& browser) { order_root(browser, sort_by_count); }

void col_feature_clicked(Browser& browser) { order_root(browser, sort_by_feature); }

}  // namespace velkaro::Gui
