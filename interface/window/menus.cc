/*
 * Describes the menu bar, the pop-up menus and the toolbar as constant tables of items, and turns
 * these into GTK widgets. fill and new_item call each other to walk a table and its submenus, and
 * activating an item without a submenu runs its function on the Browser given when the widgets
 * were made. The handlers refer to that browser and to the table entries without copying them, so
 * both must outlive the widgets.
 */
#include "interface/window/menus.h"

#include <vector>

#include "interface/browser/browsing_commands.h"
#include "interface/browser/context_commands.h"
#include "interface/browser/feature_commands.h"
#include "interface/browser/object_commands.h"
#include "interface/browser/paste.h"
#include "interface/browser/registry_commands.h"
#include "interface/browser/view_options.h"

namespace velkaro::Gui {
namespace {

// Item points to a Menu, and a Menu is a vector of Items, so one has to be declared before it is
// complete. std::vector allows that for its element type.
struct Item;
using Menu = std::vector<Item>;

// new_item looks at the label first, then at the submenu, and otherwise connects the command
// without checking it. An item with a label therefore needs either a submenu or a command.
struct Item {
  const char* label = nullptr;
  void (*command)(Browser&) = nullptr;
  // A lower-case Latin letter is its own GDK key value, so 's' is passed on as 115. Zero means no
  // accelerator.
  char accelerator = 0;  // with Control
  const Menu* submenu = nullptr;
};

// All the fields keep their defaults, and the null label makes new_item create a separating line.
constexpr Item separator;

// Keeps the address of the menu, so the argument must be a table with static storage and not a
// temporary.
constexpr Item submenu(const char* label, const Menu& menu) {
  return {.label = label, .submenu = &menu};
}

// A command is a plain function pointer and cannot carry an argument, so the kind is built into
// the function: cd<IncrementKind::not_> calls menu_cd with not_.
template <IncrementKind kind>
void cd(Browser& browser) {
  menu_cd(browser, kind);
}

constexpr Item and_selection = {"... and <selection>", cd<IncrementKind::and_>};
constexpr Item except_selection = {"... except <selection>", cd<IncrementKind::except>};
constexpr Item or_selection = {"... or <selection>", cd<IncrementKind::or_>};
constexpr Item only_selection = {"<selection>", cd<IncrementKind::only>};
constexpr Item not_selection = {"not <selection>", cd<IncrementKind::not_>};

const Menu import_menu = {
    {"Import context...", menu_import_ctx},  {"Import file...", menu_import_file},
    {"List sources...", menu_import_list},   separator,
    {"Update all", menu_import_update, 'u'},
};

const Menu export_menu = {
    {"Export context...", menu_export_ctx},
    {"Export file...", menu_export_file},
    {"List wells...", menu_export_list},
};

// The lambda for Quit captures nothing, which is what lets it convert to a plain function pointer.
const Menu file_menu = {
    {"New...", menu_new},
    {"Open...", menu_open},
    {"Save", menu_save, 's'},
    {"Save as...", menu_saveas},
    {"Close", menu_close},
    separator,
    submenu("Import", import_menu),
    submenu("Export", export_menu),
    separator,
    {"Quit", [](Browser& browser) { browser.screen.quit(); }},
};

const Menu logic_menu = {
    {"Add feature...", menu_show, 'a'},    {"Join as...", menu_join},
    {"Copy features", menu_copy_features}, {"Paste", menu_paste},
    {"Delete features", menu_hide, 'h'},   separator,
    {"List rules...", menu_rule_list},
};

const Menu browsing_menu = {
    {"Back", menu_back, 'b'},
    {"Forward", menu_fwd, 'f'},
    {"Refresh", menu_refresh, 'r'},
    separator,
    and_selection,
    except_selection,
    or_selection,
    only_selection,
    not_selection,
    {"Intent <objects>", menu_intent},
    separator,
    {"Expand...", menu_expand},
    {"Collapse", menu_collapse},
};

// Used both under Updating and in the pop-up of the object list. fill makes new widgets for each
// use, since a GTK menu can hang from only one item at a time.
const Menu copy_menu = {
    {"objects", menu_copy_objects},
    {"included sources", menu_copy_sources_under},
    {"including sources", menu_copy_sources_over},
    {"query", menu_copy_query},
};

const Menu delete_menu = {
    {"objects", menu_delete_objects},
    {"included sources", menu_delete_sources_under},
    {"including sources", menu_delete_sources_over},
    {"query", menu_delete_query},
};

// Paste is the command that Logic offers too. The letter is given just here, so that Control-P
// belongs to one item.
const Menu updating_menu = {
    {"Add object", menu_make, 'o'},
    submenu("Copy", copy_menu),
    {"Paste", menu_paste, 'p'},
    submenu("Delete", delete_menu),
};

// The accelerators of these menus share one group, so their letters must differ: a, b, f, h, o, p,
// r, s and u are taken.
const Menu main_menu = {
    submenu("File", file_menu),
    submenu("Logic", logic_menu),
    submenu("Browsing", browsing_menu),
    submenu("Updating", updating_menu),
};

// popup_menu supplies no accelerator group, so the items of the pop-ups, including those in the
// copy and delete submenus, must leave the accelerator at zero.
const Menu feature_popup = {
    and_selection,
    except_selection,
    or_selection,
    only_selection,
    not_selection,
    separator,
    {"Expand...", menu_expand},
    {"Collapse", menu_collapse},
    separator,
    {"Add...", menu_show},
    {"Join as...", menu_join},
    {"Copy", menu_copy_features},
    {"Paste", menu_paste},
    {"Delete", menu_hide},
};

const Menu object_popup = {
    {"Open", menu_open_objects},
    separator,
    {"Add object", menu_make},
    submenu("Copy", copy_menu),
    {"Paste", menu_paste},
    submenu("Delete", delete_menu),
    separator,
    {"Intent", menu_intent},
};

// toolbar uses only the label and the command, so each entry needs both, and separators and
// submenus cannot stand here.
const Menu toolbar_buttons = {
    {" Back ", menu_back},
    {" Forward ", menu_fwd},
    {" Refresh ", menu_refresh},
    {" Save ", menu_save},
    {" Add object ", menu_make},
    {" Paste ", menu_paste},
    {" Update ", menu_import_update},
};

GtkWidget* fill(GtkWidget* shell, const Menu& menu, Browser& browser, GtkAccelGroup* keys);

GtkWidget* new_item(const Item& item, Browser& browser, GtkAccelGroup* keys) {
  if (item.label == nullptr) return gtk_separator_menu_item_new();
  GtkWidget* widget = gtk_menu_item_new_with_label(item.label);
  if (item.submenu != nullptr) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget),
                              fill(gtk_menu_new(), *item.submenu, browser, keys));
  } else {
    // The references captured are to an element of a static table and to the caller's browser, not
    // to anything local to this call, so they stay valid after it returns.
    connect(widget, "activate", [&] { item.command(browser); });
  }
  // The key emits the same signal as a click on the item, and so runs the handler connected above.
  if (item.accelerator != 0) {
    gtk_widget_add_accelerator(widget, "activate", keys, item.accelerator, GDK_CONTROL_MASK,
                               GTK_ACCEL_VISIBLE);
  }
  return widget;
}

GtkWidget* fill(GtkWidget* shell, const Menu& menu, Browser& browser, GtkAccelGroup* keys) {
  for (const Item& item : menu) {
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), new_item(item, browser, keys));
  }
  // Popping up a menu shows the menu itself but not its items, so they are made visible here.
  gtk_widget_show_all(shell);
  return shell;
}

GtkMenu* popup_menu(const Menu& items, Browser& browser, GtkTreeView* view) {
  GtkWidget* menu = fill(gtk_menu_new(), items, browser, nullptr);
  // A pop-up has no parent widget to own it. Attached, it lives as long as the view, and the
  // view's click handler can keep a plain pointer to it.
  gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(view), nullptr);
  return GTK_MENU(menu);
}

}  // namespace

GtkWidget* menu_bar(Browser& browser, GtkWindow* window) {
  // The window holds a reference of its own to the group, so ours may end with this function.
  const Owned<GtkAccelGroup> keys(gtk_accel_group_new());
  gtk_window_add_accel_group(window, keys.get());
  return fill(gtk_menu_bar_new(), main_menu, browser, keys.get());
}

GtkWidget* toolbar(Browser& browser) {
  GtkWidget* row = gtk_hbox_new(FALSE, 8);
  gtk_widget_set_size_request(row, -1, 30);
  for (const Item& item : toolbar_buttons) {
    GtkWidget* button = gtk_button_new_with_label(item.label);
    connect(button, "clicked", [&] { item.command(browser); });
    pack(row, button);
  }
  return row;
}

GtkMenu* ctx_menu(Browser& browser, GtkTreeView* view) {
  return popup_menu(feature_popup, browser, view);
}

GtkMenu* extent_menu(Browser& browser, GtkTreeView* view) {
  return popup_menu(object_popup, browser, view);
}

void pop_up(GtkMenu* menu, const GdkEventButton& click) {
  // Without a position function the menu opens at the pointer. The button and the time tell GTK
  // which press opened it, so that the release of that button is handled properly.
  gtk_menu_popup(menu, nullptr, nullptr, nullptr, nullptr, click.button, click.time);
}

}  // namespace velkaro::Gui
