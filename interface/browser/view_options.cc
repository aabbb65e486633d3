/*
 * Lets the user edit a StateView in a form and applies the result to the tree. menu_expand notes
 * the selected rows, fills the form from one view with fields_of, and hands the dialog a callback.
 * On confirmation, view_of turns the fields back into a view, which goes to the noted rows or, if
 * there were none, to the root.
 */
#include "interface/browser/view_options.h"

#include "interface/browser/errors.h"
#include "interface/browser/texts.h"
#include "src/support/overloaded.h"

namespace velkaro::Gui {
namespace {

// These are positions in the list that fields_of builds, so the two must keep the same order;
// view_of reads the fields by the same indices.
enum FieldIndex { no_views, most_spec, max_only, supp_min, pattern, val_only, by_feature };

FormDialog::Fields fields_of(const StateView& view) {
  FormDialog::Fields fields = {
      {"strict refinements"},
      {"most specific refinements"},
      {"conceptual (vs. logical) ordering"},
      {.label = "minimum support of increments", .width = 10},
      {.label = "regular expression as an increment filter", .width = 40},
      {"value increments only"},
      {"lexicographic (vs. decreasing support) sorting of increments",
       view.row_order == sort_by_feature},
  };
  // Sets a field that is on in the view. If an option occurs twice, the later one overwrites the
  // text of the earlier.
  const auto tick = [&](FieldIndex index, const std::string& text = "") {
    fields[index].on = true;
    fields[index].text = text;
  };
  const Overloaded show{
      [&](link_option::NoViews) { tick(no_views); },
      [&](link_option::MostSpec) { tick(most_spec); },
      [&](link_option::MaxOnly) { tick(max_only); },
      [&](link_option::SuppMin option) { tick(supp_min, std::to_string(option.support)); },
      [&](const link_option::Pattern& option) { tick(pattern, option.expression); },
      [&](link_option::ValOnly) { tick(val_only); },
      [](const auto& /*not_in_the_dialog*/) {},
  };
  for (const LinkOption& option : view.options) std::visit(show, option);
  return fields;
}

// Starts from a fresh StateView, so cached_rows is null and the next listing is computed anew.
// Text in a field that is not ticked is ignored, even if it is no number.
StateView view_of(const FormDialog::Fields& fields) {
  StateView view;
  if (fields[no_views].on) view.options.emplace_back(link_option::NoViews{});
  if (fields[most_spec].on) view.options.emplace_back(link_option::MostSpec{});
  if (fields[max_only].on) view.options.emplace_back(link_option::MaxOnly{});
  if (fields[supp_min].on) {
    const std::optional<int> support = integer_of_string(fields[supp_min].text);
    if (!support) throw InvalidArgument("The minimum support is not an integer.");
    view.options.emplace_back(link_option::SuppMin{*support});
  }
  if (fields[pattern].on) view.options.emplace_back(link_option::Pattern{fields[pattern].text});
  if (fields[val_only].on) view.options.emplace_back(link_option::ValOnly{});
  view.row_order = fields[by_feature].on ? sort_by_feature : sort_by_count;
  return view;
}

// A row that was selected when the dialog opened. By the time it is confirmed, the tree may have
// been listed again and have another row in that place.
struct Target {
  TreePath path;
  std::string text;
};

// The view is filed under the row's text, so it is recorded even for a row that has moved. The
// path is trusted only if the row found there still has that text; otherwise another row would be
// refreshed in its place.
void list_rows_with(Browser& browser, const std::vector<Target>& targets, const StateView& view) {
  bool some_moved = false;
  for (const auto& [path, text] : targets) {
    browser.history.current().views[text] = view;
    const Row* row = browser.features.find(path);
    if (row != nullptr && row->text == text) {
      browser.features.model_refresh_view(/*force=*/true, path);
    } else {
      some_moved = true;
    }
  }
  // One refresh after the loop serves all the moved rows. Done inside the loop, it could shift the
  // paths of the targets still to come.
  if (some_moved) browser.features.model_refresh(/*force=*/false);
}

void list_root_with(Browser& browser, const StateView& view) {
  browser.history.current().root_view = view;
  browser.features.model_refresh(/*force=*/true);
}

}  // namespace

void menu_expand(Browser& browser) {
  std::vector<Target> targets;
  for (const TreePath& path : browser.screen.selected_features()) {
    std::string text = browser.features.row(path).text;
    targets.push_back({path, std::move(text)});
  }
  // With several rows selected, the first one on the screen fills the form, but the confirmed view
  // goes to all of them.
  const StateView& initial = targets.empty()
                                 ? browser.history.current().root_view
                                 : browser.features.state_view_from_path(targets.front().path);
  // The targets are captured by value, since the dialog may be confirmed after this function has
  // returned; the browser is captured by reference and must outlive the dialog. view_of runs
  // before either list function is entered, so a support such as "ten" throws before any view has
  // changed.
  const auto ok = [&browser, targets](const FormDialog::Fields& fields) {
    return ignoring_errors([&] {
      if (targets.empty()) {
        list_root_with(browser, view_of(fields));
      } else {
        list_rows_with(browser, targets, view_of(fields));
      }
    });
  };
  browser.screen.form_dialog({"Expanding a view with options", fields_of(initial), ok});
}

}  // namespace velkaro::Gui
