// What a command can do with an error, other than let it end the command. Each answers whether the
// action succeeded.
#pragma once

#include "interface/browser/screen.h"
#include "src/platform/error.h"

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
