/*
 * Puts features on the clipboard, adds them to the context or takes them out, and asks in a form
 * dialog for a feature typed as text. The dialog parses the text, hands the feature to the
 * caller's action and then refreshes the browser, so an action given to it need not refresh.
 */
#include "interface/browser/feature_commands.h"

#include "interface/browser/errors.h"
#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

// The dialog starts with the first of the features, and stays open after a syntax error.
FormDialog feature_dialog(Browser& browser, const std::string& title, const Features& features,
                          std::function<void(const Feature&)> action) {
  const std::string text = features.empty() ? "" : string_of_log(browser.context, features.front());
  const auto ok = [&browser, action = std::move(action)](const FormDialog::Fields& fields) {
    return showing_syntax_errors(browser.screen, [&] {
      // A syntax error here skips the refresh and is shown. Only syntax errors are caught, so
      // another kind of error from the action leaves the callback.
      action(parse_of_string(browser.context, &Context::parse, fields.front().text));
      browser.refresh();
    });
  };
  return {title, {{.width = 50, .text = text}}, ok};
}

}  // namespace

void menu_copy_features(Browser& browser) {
  browser.clipboard.set(Clip_features{browser.features.selected()});
}

void drop_copy_features(Browser& browser) {
  browser.clipboard.set(Clip_features{browser.features.dragged()});
}

void menu_show(Browser& browser) {
  FormDialog dialog =
      feature_dialog(browser, "Inserting a feature", browser.features.selected(),
                     [&browser](const Feature& typed) { browser.context.add_feature(typed); });
  dialog.enter_is_ok = true;
  browser.screen.form_dialog(std::move(dialog));
}

void menu_hide(Browser& browser) {
  for (const Feature& feature : browser.features.selected()) browser.context.del_feature(feature);
  browser.refresh();
}

void menu_join(Browser& browser) {
  const Features joined = browser.features.selected();
  if (joined.empty()) return;
  // The selection is copied into the action, so what is joined is what was selected when the
  // command began.
  const auto join = [&browser, joined](const Feature& typed) {
    // With a and b selected and c typed, this declares that a implies c and that b implies c,
    // before c itself is added.
    for (const Feature& feature : joined) browser.context.add_axiom(nullptr, feature, typed);
    browser.awaken([&] { browser.context.add_feature(typed); });
  };
  browser.screen.form_dialog(feature_dialog(browser, "Inserting a join feature", joined, join));
}

}  // namespace velkaro::Gui
