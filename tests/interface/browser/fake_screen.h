#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interface/browser/screen.h"

namespace velkaro::Gui {

using Texts = std::vector<std::string>;

// A screen that a test can read and operate. Like a real one, it keeps the selection of the object
// rows that it is told are kept, and drops that of the others.
class FakeScreen : public Screen {
 public:
  std::string title = "Velkaro";
  std::string query;
  std::string maximum = "10";
  std::optional<std::size_t> pending;
  std::vector<ObjectLine> objects;
  int out_of = -1;
  std::vector<std::size_t> object_selection;

  Texts errors;
  Texts overwrite_questions;
  bool overwrite = false;

  // The last dialog of each kind, while it is open.
  std::optional<FileDialog> chooser;
  std::optional<FormDialog> form;
  std::optional<ListDialog> list;
  std::vector<ListDialog::Row> list_rows;

  // The visible rows as "count feature", indented by two blanks for each level.
  Texts tree() const;
  // These take the first visible row with this feature.
  TreePath path_of(const std::string& feature) const;
  std::string colour_of(const std::string& feature) const;
  void select(const Texts& features);

  // Calls the polling function once, and answers whether it is still there.
  bool tick();

  void choose(const std::string& path);
  FormDialog::Field& field(const std::string& label_start);
  void confirm_form();
  void press(const std::string& button, const ListDialog::Selection& rows = {});
  // The cells of each row, joined with "|".
  Texts listed() const;

  std::vector<TreePath> selected_features() const override;
  std::vector<std::size_t> selected_objects() const override { return object_selection; }
  std::string maximum_objects() const override { return maximum; }
  void show_title(const std::string& text) override { title = text; }
  void show_query(const std::string& text) override { query = text; }
  void show_pending(std::size_t updates) override { pending = updates; }
  void show_objects(const std::vector<ObjectLine>& lines, int total) override;
  void show_features(const TreePath& parent, const std::vector<FeatureLine>& lines) override;
  void collapse(const TreePath& row) override { show_features(row, {}); }
  void poll(std::function<bool()> again) override { poll_ = std::move(again); }
  void error_message(const std::string& text) override { errors.push_back(text); }
  bool confirm_overwrite(const std::string& path) override;
  void file_dialog(FileDialog dialog) override { chooser = std::move(dialog); }
  void form_dialog(FormDialog dialog) override { form = std::move(dialog); }
  void list_dialog(ListDialog dialog) override;
  void quit() override {}

 private:
  struct Line {
    std::string text;
    int count;
    std::string colour;
    bool selected = false;
  };

  std::map<TreePath, Line> lines_;
  std::function<bool()> poll_;
};

}  // namespace velkaro::Gui
