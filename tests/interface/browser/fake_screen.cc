/*
 * Stands in for the window in the tests: it keeps what the browser tells it to show and plays the
 * user's part. Rows of the tree are stored by path and objects by row, and a test selects among
 * them before it gives a command. Dialogs wait here until a test answers them through the
 * callbacks they came with. Asking for a row, field or dialog that is absent throws, so a mistaken
 * test fails at once.
 */
#include "tests/interface/browser/fake_screen.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "src/support/text.h"

namespace velkaro::Gui {

// Paths sort a parent before its children, so {0}, {0, 1}, {1} come out as a tree, with {0, 1}
// indented by two spaces.
Texts FakeScreen::tree() const {
  Texts texts;
  for (const auto& [path, line] : lines_) {
    const std::string indent(2 * (path.size() - 1), ' ');
    texts.push_back(indent + std::to_string(line.count) + " " + line.text);
  }
  return texts;
}

// The first match from the top wins when several rows have the same text.
TreePath FakeScreen::path_of(const std::string& feature) const {
  for (const auto& [path, line] : lines_) {
    if (line.text == feature) return path;
  }
  throw std::logic_error("no row " + feature + " in:\n" + join(tree(), "\n"));
}

std::string FakeScreen::colour_of(const std::string& feature) const {
  return lines_.at(path_of(feature)).colour;
}

void FakeScreen::select(const Texts& features) {
  for (auto& [path, line] : lines_) line.selected = false;
  for (const std::string& feature : features) lines_.at(path_of(feature)).selected = true;
}

// Drops the poll once it answers false, so later ticks do not call it again.
bool FakeScreen::tick() {
  if (poll_ && !poll_()) poll_ = nullptr;
  return poll_ != nullptr;
}

void FakeScreen::choose(const std::string& path) {
  // The chooser is taken away before its action runs, so that an action may open another one
  // without losing it.
  std::exchange(chooser, std::nullopt).value().action(path);
}

FormDialog::Field& FakeScreen::field(const std::string& label_start) {
  for (FormDialog::Field& field : form.value().fields) {
    if (field.label.starts_with(label_start)) return field;
  }
  throw std::logic_error("no field " + label_start);
}

void FakeScreen::confirm_form() {
  // A refused form stays, with the texts typed so far.
  if (form.value().ok(form->fields)) form.reset();
}

void FakeScreen::press(const std::string& label, const ListDialog::Selection& rows) {
  const auto button = std::ranges::find(list.value().buttons, label, &ListDialog::Button::label);
  if (button == list->buttons.end()) throw std::logic_error("no button " + label);
  button->action(rows);
  if (button->refills) list_rows = list->fill();
}

Texts FakeScreen::listed() const {
  Texts texts;
  for (const ListDialog::Row& row : list_rows) texts.push_back(join(row.cells, "|"));
  return texts;
}

std::vector<TreePath> FakeScreen::selected_features() const {
  std::vector<TreePath> paths;
  for (const auto& [path, line] : lines_) {
    if (line.selected) paths.push_back(path);
  }
  return paths;
}

void FakeScreen::show_objects(const std::vector<ObjectLine>& lines, int total) {
  // Must be read before the old objects are replaced, as the selection is a list of rows. It is
  // carried over by identifier: if object 1 leaves the list, objects 2 and 4 move from rows 1 and
  // 3 to rows 0 and 2.
  std::set<ObjectId> selected;
  for (const std::size_t row : object_selection) selected.insert(objects.at(row).oid);
  object_selection.clear();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // An identifier may have passed to another object, so a match counts only if the line is
    // marked as kept.
    if (lines[row].kept && selected.contains(lines[row].oid)) object_selection.push_back(row);
  }
  objects = lines;
  out_of = total;
}

void FakeScreen::show_features(const TreePath& parent, const std::vector<FeatureLine>& lines) {
  // Removes what lies below the parent but not the parent itself, and the whole tree for an empty
  // path. The size is compared first so that std::equal does not read past a shorter path.
  std::erase_if(lines_, [&](const auto& entry) {
    return entry.first.size() > parent.size() &&
           std::equal(parent.begin(), parent.end(), entry.first.begin());
  });
  TreePath path = parent;
  path.push_back(0);
  for (const FeatureLine& line : lines) {
    lines_.emplace(path, Line{std::string(line.text), line.count, line.colour});
    ++path.back();
  }
}

bool FakeScreen::confirm_overwrite(const std::string& path) {
  overwrite_questions.push_back(path);
  return overwrite;
}

void FakeScreen::list_dialog(ListDialog dialog) {
  // Stored first, so that the rows are filled from the dialog the screen keeps.
  list = std::move(dialog);
  list_rows = list->fill();
}

}  // namespace velkaro::Gui
