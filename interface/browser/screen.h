#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/contract/source.h"
#include "interface/browser/dialogs.h"

namespace velkaro::Gui {

// The place of a row in the feature tree: its index at each level. The root's path is empty.
using TreePath = std::vector<int>;

struct FeatureLine {
  std::string_view text;
  int count;
  const char* colour;
  bool expandable;
};

struct ObjectLine {
  ObjectId oid;
  Preview preview;
  // The object is the one that the row of this identifier lists already, shown again.
  bool kept = false;
};

// All that the browser asks of a window. Texts are in the locale's encoding, or meant to be: a
// screen may have to show one with replacement characters, so it names rows by their places.
class Screen {
 public:
  virtual ~Screen() = default;

  // Both are in the order of the rows on the screen.
  virtual std::vector<TreePath> selected_features() const = 0;
  virtual std::vector<std::size_t> selected_objects() const = 0;

  // The field that says how many objects to list.
  virtual std::string maximum_objects() const = 0;

  virtual void show_title(const std::string& title) = 0;
  virtual void show_query(const std::string& query) = 0;
  virtual void show_pending(std::size_t updates) = 0;
  // Lists these objects. The row of a kept line stays as it was, with its selection, and with the
  // cursor or the start of Shift's ranges if either was there. The other rows are new and
  // unselected.
  virtual void show_objects(const std::vector<ObjectLine>& lines, int out_of) = 0;

  // Puts collapsed rows in the place of all that is under a row, and expands that row.
  virtual void show_features(const TreePath& parent, const std::vector<FeatureLine>& lines) = 0;
  virtual void collapse(const TreePath& row) = 0;

  // Calls a function every so often until it answers false or throws, in place of any earlier one.
  virtual void poll(std::function<bool()> again) = 0;

  // These two wait for the user, so their caller must not hold the lock.
  virtual void error_message(const std::string& text) = 0;
  virtual bool confirm_overwrite(const std::string& path) = 0;

  virtual void file_dialog(FileDialog dialog) = 0;
  virtual void form_dialog(FormDialog dialog) = 0;
  virtual void list_dialog(ListDialog dialog) = 0;

  virtual void quit() = 0;
};

}  // namespace velkaro::Gui
