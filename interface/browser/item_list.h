#pragma once

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "interface/browser/browser.h"

namespace velkaro::Gui {

// A list dialog whose rows stand for items. The buttons are given the items themselves, from the
// last selected row to the first, and never have to read them back from the texts.
template <class Item>
struct ItemList {
  struct Entry {
    Item item;
    ListDialog::Row row;
  };
  struct Button {
    std::string label;
    void (*action)(Browser&, const std::vector<Item>&);
    bool refills = true;
  };

  static Button refresh() {
    return {"Refresh", [](Browser&, const std::vector<Item>&) {}};
  }

  std::string title;
  std::vector<std::string> columns;
  std::vector<Entry> (*entries)(Context&);
  std::vector<Button> buttons;
};

// Once another context is open, the rows stand for nothing until the list is filled again.
template <class Item>
void open_list(Browser& browser, const ItemList<Item>& list) {
  struct Filling {
    Context::Moment moment;
    std::vector<Item> items;
  };
  const auto last = std::make_shared<Filling>(Filling{browser.context.now(), {}});

  const auto fill = [&browser, last, entries = list.entries] {
    *last = {browser.context.now(), {}};
    std::vector<ListDialog::Row> rows;
    for (auto& [item, row] : entries(browser.context)) {
      last->items.push_back(std::move(item));
      rows.push_back(std::move(row));
    }
    return rows;
  };
  const auto items_of = [&browser, last](const ListDialog::Selection& rows) {
    std::vector<Item> items;
    if (!browser.context.is_current(last->moment)) return items;
    for (const std::size_t row : std::views::reverse(rows)) items.push_back(last->items.at(row));
    return items;
  };

  ListDialog dialog(list.title, list.columns, fill);
  for (const auto& button : list.buttons) {
    const auto press = [&browser, items_of, action = button.action](const auto& rows) {
      action(browser, items_of(rows));
    };
    dialog.buttons.push_back({button.label, press, button.refills});
  }
  browser.screen.list_dialog(std::move(dialog));
}

}  // namespace velkaro::Gui
