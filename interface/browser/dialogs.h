// The dialogs that commands open, as plain descriptions. Opening one returns at once; its
// functions are called when the user answers.
//
// Each is made by a constructor rather than as an aggregate: a braced list whose later part throws
// after an earlier one has taken memory makes GCC 12 free that part twice.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkaro::Gui {

// Asks for a path, and closes before its action runs.
struct FileDialog {
  enum class Purpose { read_file, read_file_or_directory, write_file };
  using Action = std::function<void(const std::string& path)>;

  FileDialog(std::string title, Purpose purpose, std::optional<std::string> start,
             std::vector<std::string> patterns, Action action)
      : title(std::move(title)),
        purpose(purpose),
        start(std::move(start)),
        patterns(std::move(patterns)),
        action(std::move(action)) {}

  std::string title;
  Purpose purpose;
  std::optional<std::string> start;   // a file, or a directory with a separator at its end
  std::vector<std::string> patterns;  // of the names to show; all of them if there is none
  Action action;
};

// A column of fields above "Cancel" and "OK".
struct FormDialog {
  // A check button, an entry, or an entry that can be edited while its check button is on.
  struct Field {
    std::string label = {};  // no label, no check button
    bool on = false;
    int width = 0;  // in characters; no width, no entry
    std::string text = {};
    // Puts "Browse..." beside the entry. It is given the function that fills the entry.
    std::function<void(const FileDialog::Action& fill)> browse = {};
  };
  using Fields = std::vector<Field>;
  using Ok = std::function<bool(const Fields&)>;

  FormDialog(std::string title, Fields fields, Ok ok)
      : title(std::move(title)), fields(std::move(fields)), ok(std::move(ok)) {}

  std::string title;
  Fields fields;
  // Is given the fields as the user left them, and answers whether the dialog may close.
  Ok ok;
  bool enter_is_ok = false;
};

// A table, of which several rows can be selected, above a row of buttons that ends with "Close".
struct ListDialog {
  struct Row {
    std::vector<std::string> cells;
    const char* colour = nullptr;  // of the first cell
  };
  using Selection = std::vector<std::size_t>;  // rows of the last filling, from the top down
  struct Button {
    using Action = std::function<void(const Selection&)>;

    Button(std::string label, Action action, bool refills = true)
        : label(std::move(label)), action(std::move(action)), refills(refills) {}

    std::string label;
    Action action;
    bool refills;
  };
  using Fill = std::function<std::vector<Row>()>;

  ListDialog(std::string title, std::vector<std::string> columns, Fill fill,
             std::vector<Button> buttons = {})
      : title(std::move(title)),
        columns(std::move(columns)),
        fill(std::move(fill)),
        buttons(std::move(buttons)) {}

  std::string title;
  std::vector<std::string> columns;
  Fill fill;
  std::vector<Button> buttons;
};

}  // namespace velkaro::Gui
