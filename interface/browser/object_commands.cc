/*
 * Runs the menu commands on the objects that the list gives as selected. Their identifiers are
 * fetched and used under one lock, from which names of sources or features can be returned.
 * Deletions share one path, which empties the clipboard, acts inside awaken and then refreshes.
 */
#include "interface/browser/object_commands.h"

#include "common/contract/threads_common.h"
#include "interface/browser/errors.h"
#include "interface/browser/paste.h"
#include "interface/browser/registry_commands.h"
#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

// Between choosing the objects and using them, no update may give their identifiers to others.
template <class Action>
auto with_selected(Browser& browser, const Action& action) {
  // The lock lasts as long as the action, so whatever depends on the identifiers has to be worked
  // out inside it and returned.
  return Threads_common::mutex([&] { return action(browser.objects.selected_oids()); });
}

std::vector<std::string> sources_under(Browser& browser) {
  return with_selected(browser, [&](const Ext& s) { return browser.context.get_sources_under(s); });
}

std::vector<std::string> sources_over(Browser& browser) {
  return with_selected(browser, [&](const Ext& s) { return browser.context.get_sources_over(s); });
}

template <class Action>
void run_deletion(Browser& browser, const Action& deletion) {
  // Emptied first, so the clipboard is empty even if the deletion throws, in which case the
  // refresh is not reached.
  browser.clipboard.set(Clip_empty{});
  browser.awaken(deletion);
  browser.refresh();
}

void delete_sources(Browser& browser, const std::vector<std::string>& names) {
  // The names were collected before this point, and final_sources shows the errors of single
  // sources itself, so those do not prevent the refresh. It also calls awaken, so the two calls
  // nest.
  run_deletion(browser, [&] { final_sources(browser, names); });
}

void open_oid(Context& context, ObjectId o) {
  TokenStream command = Syntax::from_string("open");
  context.cmd_source(o, command);
}

}  // namespace

void menu_open_objects(Browser& browser) {
  with_selected(browser, [&](const Ext& objects) {
    // An empty set has no first run to read, hence the test.
    if (!objects.is_empty()) open_oid(browser.context, objects.runs().front().low);
  });
}

void menu_make(Browser& browser) {
  const Prop target = selected_update(browser);
  browser.awaken([&] {
    // Held from the making of the object until its identifier is on the clipboard, so that no
    // update can give the identifier to another object in between.
    const Threads_common::Lock lock;
    browser.clipboard.set(Clip_objects{Ext::singleton(browser.context.make_obj({}, target))});
  });
  browser.refresh();
}

void menu_copy_objects(Browser& browser) {
  with_selected(browser, [&](const Ext& objects) { browser.clipboard.set(Clip_objects{objects}); });
}

void drop_copy_objects(Browser& browser) {
  Threads_common::mutex(
      [&] { browser.clipboard.set(Clip_objects{browser.objects.dragged_oids()}); });
}

void menu_copy_sources_under(Browser& browser) {
  browser.clipboard.set(Clip_sources{sources_under(browser)});
}

void menu_copy_sources_over(Browser& browser) {
  browser.clipboard.set(Clip_sources{sources_over(browser)});
}

void menu_copy_query(Browser& browser) { browser.clipboard.set(Clip_query{browser.context.wq()}); }

void menu_delete_objects(Browser& browser) {
  const auto remove = [&](const Ext& objects) {
    for (const ObjectId o : objects.elements()) {
      // An object that cannot be removed is passed over without a message, and the loop goes on to
      // the others.
      ignoring_errors([&] { browser.context.remove_obj(o); });
    }
  };
  run_deletion(browser, [&] { with_selected(browser, remove); });
}

void menu_delete_sources_under(Browser& browser) {
  delete_sources(browser, sources_under(browser));
}

void menu_delete_sources_over(Browser& browser) { delete_sources(browser, sources_over(browser)); }

void menu_delete_query(Browser& browser) {
  // The rule covers the whole working query, whatever rows are selected.
  run_deletion(browser,
               [&] { browser.context.init_rule(browser.context.wq(), {ChangeKind::Rem}); });
}

void menu_intent(Browser& browser) {
  const Features shared = with_selected(
      browser, [&](const Ext& objects) { return browser.context.intent(objects).features; });
  // The features are spelled as one text, which is then parsed again. If that throws, nothing is
  // pushed and the step below is not added, so the history and the context stay together.
  cd_abs(browser.context, join_features(browser.context, shared, "and"));
  // Must follow the push, since the new step reads its query from the context.
  browser.history.state_new();
  browser.refresh();
}

}  // namespace velkaro::Gui
