/*
 * Applies the clipboard to a target query, with one overload for each kind of content, chosen by
 * std::visit. The target comes from the selected features or the working query. The clipboard is
 * only read, so the same content can be pasted again elsewhere.
 */
#include "interface/browser/paste.h"

#include "common/contract/threads_common.h"
#include "interface/browser/errors.h"
#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

void paste(Browser& /*browser*/, Clip_empty /*clip*/, const Prop& /*target*/) {}

void paste(Browser& browser, const Clip_features& clip, const Prop& target) {
  Features implied = browser.context.feats_of_query(target);
  // Without this, a target that yields no features would leave the loops below with nothing to
  // declare.
  if (implied.empty()) implied.push_back(browser.context.feat().top());
  for (const Feature& f : clip.features) {
    // Every copied feature is paired with every implied one, so 2 copied and 3 implied make 6
    // axioms.
    for (const Feature& g : implied) browser.context.add_axiom(nullptr, f, g);
  }
}

void paste(Browser& browser, const Clip_objects& clip, const Prop& target) {
  browser.awaken([&] {
    for (const ObjectId o : clip.objects.elements()) browser.context.move_obj(o, target);
  });
}

void paste(Browser& browser, const Clip_query& clip, const Prop& target) {
  browser.awaken([&] { browser.context.init_rule(clip.query, {ChangeKind::Extr, target}); });
}

void paste(Browser& browser, const Clip_sources& clip, const Prop& target) {
  browser.awaken([&] {
    for (const std::string& name : clip.names) {
      // A source that cannot be moved is skipped silently, and the rest still move.
      ignoring_errors([&] { browser.context.move_source(name, target); });
    }
  });
}

void paste(Browser& browser, const Clip_wells& clip, const Prop& target) {
  browser.awaken([&] {
    // Here the first failure ends the loop, and its error reaches menu_paste to be shown.
    for (const std::string& name : clip.names) browser.context.move_well(name, target);
  });
}

void paste_clipboard(Browser& browser) {
  // Covers both the choice of the target and the paste, during which the clipboard's object
  // identifiers are used.
  const Threads_common::Lock lock;
  const Prop target = selected_update(browser);
  std::visit([&](const auto& clip) { paste(browser, clip, target); }, browser.clipboard.contents());
}

}  // namespace

Prop selected_update(Browser& browser) {
  const Features features = browser.features.selected();
  if (features.empty()) return browser.context.wq();
  return parse_of_string(browser.context, &Context::parse_query,
                         join_features(browser.context, features, "and"));
}

void menu_paste(Browser& browser) {
  if (browser.clipboard.holds_wells()) {
    // Moving a well writes its file, and the user must learn if that fails.
    showing_errors(browser.screen, [&] { paste_clipboard(browser); });
  } else {
    paste_clipboard(browser);
  }
  // Reached after a failed move of wells too, as that error was caught; an error from other
  // content leaves before it.
  browser.refresh();
}

}  // namespace velkaro::Gui
