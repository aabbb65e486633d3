#pragma once

#include <optional>
#include <string>

#include "common/context/context.h"
#include "interface/browser/clipboard.h"
#include "interface/browser/feature_tree.h"
#include "interface/browser/file_names.h"
#include "interface/browser/history.h"
#include "interface/browser/object_list.h"
#include "interface/browser/screen.h"

namespace velkaro::Gui {

// One user's view of a context: all that the commands share. It belongs to the screen's thread.
//
// A command is a function of a Browser. An error that it neither shows nor ignores ends it.
struct Browser {
  // Shows nothing until the first refresh.
  Browser(Context& context, Screen& screen) : context(context), screen(screen) {}
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Shows the working query, its objects and its features; unless forced, the cached ones.
  void refresh(bool force = true);

  // Runs an action that may queue updates. From then on the screen counts them down, and it is
  // refreshed when none is left, whether or not the action succeeded.
  template <class Action>
  auto awaken(const Action& action) {
    refresh_when_idle();
    return action();
  }

  Context& context;
  Screen& screen;
  History history{context};
  FeatureTree features{context, history, screen};
  ObjectList objects{context, history, screen};
  Clipboard clipboard{context};

  std::optional<std::string> current_file;  // as it was chosen, and where Save writes
  const std::optional<std::string> data_dir = data_directory();  // where contexts are looked for
  std::string last_dir = current_directory();                    // where other files are

 private:
  void wq_refresh();
  void refresh_when_idle();
};

}  // namespace velkaro::Gui
