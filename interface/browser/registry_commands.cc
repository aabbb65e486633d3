/*
 * Imports, exports, moves, updates and deletes the sources and wells of the context, and lists and
 * deletes its rules. Each of the three list dialogs joins a function that makes the entries with
 * buttons that act on the selected items. Actions that need a location share one file dialog,
 * which shows their errors. Commands on several sources go on past a failure and report at the
 * end.
 */
#include "interface/browser/registry_commands.h"

#include <algorithm>

#include "interface/browser/errors.h"
#include "interface/browser/item_list.h"
#include "interface/browser/paste.h"
#include "interface/browser/texts.h"
#include "src/platform/files.h"

namespace velkaro::Gui {
namespace {

using Purpose = FileDialog::Purpose;
using Names = std::vector<std::string>;
using NameList = ItemList<std::string>;
using UserRule = std::pair<Prop, ChangeKind>;
using RuleList = ItemList<UserRule>;

// Errors of the action are shown.
void ask_for_location(Browser& browser, const std::string& title, Purpose purpose,
                      const std::string& start, FileDialog::Action action) {
  const auto chosen = [&browser, action = std::move(action)](const std::string& name) {
    // Kept before the action runs, so even after a failure the next import or export starts in
    // this directory.
    browser.last_dir = directory_of(name);
    showing_errors(browser.screen, [&] { action(name); });
  };
  browser.screen.file_dialog({title, purpose, start, {}, chosen});
}

// Tells the user unless there is exactly one name.
bool is_single(Screen& screen, const Names& names, const std::string& kind) {
  if (names.empty()) screen.error_message("A " + kind + " must be selected.");
  if (names.size() > 1) screen.error_message("Only one " + kind + " must be selected.");
  return names.size() == 1;
}

// Checked as the list is filled, so a file that disappears later keeps its colour until the next
// filling.
const char* colour_of(const std::string& name) { return file_exists(name) ? "Black" : "DarkRed"; }

// The row of a file. Its cells are made by the caller, before the copy of its name.
NameList::Entry entry(const std::string& name, std::vector<std::string> cells) {
  const char* colour = colour_of(name);
  return {name, {std::move(cells), colour}};
}

template <class Copied>
void paste_names(Browser& browser, const Names& names) {
  // Must come before menu_paste, which takes its names from the clipboard. The names replace what
  // was copied before, and stay there afterwards.
  browser.clipboard.set(Copied{names});
  menu_paste(browser);
}

std::vector<NameList::Entry> sources(Context& context) {
  Names names = context.get_sources_all();
  // Sorted, so that the order of the rows does not depend on the order in which the context gives
  // the names.
  std::ranges::sort(names);
  std::vector<NameList::Entry> entries;
  for (const std::string& name : names) entries.push_back(entry(name, {name}));
  return entries;
}

void move_source(Browser& browser, const Names& names) {
  if (!is_single(browser.screen, names, "source")) return;
  // The dialog starts at the source's present location. Its name is copied into the action, which
  // must not rely on the list of names still being there when a location is chosen.
  ask_for_location(browser, "Move source", Purpose::read_file_or_directory, names.front(),
                   [&browser, from = names.front()](const std::string& to) {
                     browser.awaken([&] { browser.context.relocate_source(from, to); });
                   });
}

// A source that cannot be read again, or not whole, is no reason to leave the others as they are.
void update_sources(Browser& browser, const Names& names) {
  // One awaken surrounds all the updates, and since the errors are caught inside it, a source that
  // fails does not cut it short.
  browser.awaken([&] {
    showing_errors_of_each(browser.screen, names,
                           [&](const std::string& name) { browser.context.update_source(name); });
  });
}

std::vector<NameList::Entry> wells(Context& context) {
  std::vector<NameList::Entry> entries;
  for (const auto& [query, name] : context.get_wells_all()) {
    // The context gives the query first, but the cells follow the columns of the list, location
    // and then query.
    entries.push_back(entry(name, {name, string_of_query(context, query)}));
  }
  return entries;
}

void open_well(Browser& browser, const Names& names) {
  if (!is_single(browser.screen, names, "well")) return;
  TokenStream command = Syntax::from_string("open");
  browser.context.cmd_well(names.front(), command);
}

void move_well(Browser& browser, const Names& names) {
  if (!is_single(browser.screen, names, "well")) return;
  // As for a source, the dialog starts at the present location, and the old name travels with the
  // action.
  ask_for_location(browser, "Move well", Purpose::write_file, names.front(),
                   [&browser, from = names.front()](const std::string& to) {
                     browser.context.relocate_well(from, to);
                   });
}

void delete_wells(Browser& browser, const Names& names) {
  // Nothing is caught here: an error from one well ends the loop, and the wells after it are not
  // deleted.
  for (const std::string& name : names) browser.context.final_well(name);
}

std::vector<RuleList::Entry> rules(Context& context) {
  std::vector<RuleList::Entry> entries;
  for (const UserRule& rule : context.get_rules()) {
    const auto& [query, change] = rule;
    // A deleting rule has no query to paste, so its middle cell is blank. Otherwise only Intr is
    // told apart: such a rule reads "paste intr", its change's query, then the query it applies
    // to, and the remaining kinds read "paste".
    const bool deletes = change.what == ChangeKind::Rem;
    const char* pastes = change.what == ChangeKind::Intr ? "paste intr" : "paste";
    const ListDialog::Row row = {{deletes ? "delete" : pastes,
                                  deletes ? "" : string_of_query(context, change.query),
                                  string_of_query(context, query)}};
    // The rule itself goes with its row, so that delete_rules can hand the context the same query
    // and change without parsing the cells.
    entries.push_back({rule, row});
  }
  return entries;
}

void delete_rules(Browser& browser, const std::vector<UserRule>& selected) {
  for (const auto& [query, change] : selected) browser.context.final_rule(query, change);
}

}  // namespace

void menu_import_file(Browser& browser) {
  // A name that is registered already changes nothing, and is no error.
  const auto import = [&browser](const std::string& name) {
    // The working query is read when a name is chosen, not when the dialog opens, so the import
    // goes to the query that is current by then.
    browser.awaken([&] { browser.context.init_source(nullptr, name, browser.context.wq()); });
  };
  ask_for_location(browser, "Import file", Purpose::read_file_or_directory, browser.last_dir,
                   import);
}

void menu_import_update(Browser& browser) {
  // Takes every source of the context, selected or not, and treats failures as the list's own
  // button does.
  update_sources(browser, browser.context.get_sources_all());
}

void menu_export_file(Browser& browser) {
  ask_for_location(browser, "Export file", Purpose::write_file, browser.last_dir,
                   [&browser](const std::string& name) {
                     // Here too the query is the one current when the name is chosen. The well is
                     // tied to that query, and an error is shown by ask_for_location.
                     browser.context.init_well(name, browser.context.wq());
                   });
}

void final_sources(Browser& browser, const Names& names) {
  // Also serves the deletions among the object commands. Failures are gathered into one message
  // and not thrown, so a caller carries on with its refresh.
  browser.awaken([&] {
    showing_errors_of_each(browser.screen, names,
                           [&](const std::string& name) { browser.context.final_source(name); });
  });
}

void menu_import_list(Browser& browser) {
  // Add ignores the selected rows and opens the same dialog as the menu. Move insists on a single
  // row, while Paste, Delete and Update take as many as are selected.
  const std::vector<NameList::Button> buttons = {
      NameList::refresh(),
      {"Add", [](Browser& same, const Names&) { menu_import_file(same); }},
      {"Move", move_source},
      {"Paste", paste_names<Clip_sources>, /*refills=*/false},
      {"Delete", final_sources},
      {"Update", update_sources},
  };
  // The single column matches the one cell that sources makes for each row.
  open_list(browser, NameList{"Source list", {"Source location"}, sources, buttons});
}

void menu_export_list(Browser& browser) {
  // Open and Move need exactly one selected well, and say so otherwise.
  const std::vector<NameList::Button> buttons = {
      {"Open", open_well},
      NameList::refresh(),
      {"Add", [](Browser& same, const Names&) { menu_export_file(same); }},
      {"Move", move_well},
      {"Paste", paste_names<Clip_wells>, /*refills=*/false},
      {"Delete", delete_wells},
  };
  // The two columns must stay in the order in which wells makes its cells.
  open_list(browser, NameList{"List wells", {"Well location", "Query"}, wells, buttons});
}

void menu_rule_list(Browser& browser) {
  const std::vector<RuleList::Button> buttons = {RuleList::refresh(), {"Delete", delete_rules}};
  // The three columns match the cells made by rules: what the rule does, the query it gives, and
  // the query it applies to.
  open_list(browser, RuleList{"List rules", {"kind", "update", "query"}, rules, buttons});
}

}  // namespace velkaro::Gui
