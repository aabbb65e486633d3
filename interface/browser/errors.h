// What a command can do with an error, other than let it end the command. Each answers whether the
// action succeeded.
#pragma once

#include <string>
#include <vector>

#include "interface/browser/screen.h"
#include "src/platform/error.h"
#include "src/support/text.h"

namespace velkaro::Gui {

template <class Action>
bool ignoring_errors(const Action& action) {
  try {
    action();
    return true;
  } catch (const Error&) {
    return false;
  }
}

template <class Action>
bool showing_errors(Screen& screen, const Action& action) {
  try {
    action();
    return true;
  } catch (const Error& error) {
    screen.error_message(reason_of(error));
    return false;
  }
}

// Acts on every name, whichever fail, and then shows in one message why those that failed did. A
// reason that does not name its file is given the name in front.
template <class Action>
bool showing_errors_of_each(Screen& screen, const std::vector<std::string>& names,
                            const Action& action) {
  std::vector<std::string> reasons;
  for (const std::string& name : names) {
    try {
      action(name);
    } catch (const Error& error) {
      const std::string reason = reason_of(error);
      std::string line;
      if (reason.find(name) == std::string::npos) line.append(name).append(": ");
      reasons.push_back(line.append(reason));
    }
  }
  if (!reasons.empty()) screen.error_message(join(reasons, "\n"));
  return reasons.empty();
}

inline void syntax_error_logic(Screen& screen, const SyntaxError& error) {
  screen.error_message(reason_of(error));
}

template <class Action>
bool showing_syntax_errors(Screen& screen, const Action& action) {
  try {
    action();
    return true;
  } catch (const SyntaxError& error) {
    syntax_error_logic(screen, error);
    return false;
  }
}

}  // namespace velkaro::Gui
