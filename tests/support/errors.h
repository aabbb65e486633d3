#pragma once

#include <string>

#include "src/platform/error.h"

namespace velkaro {

// The text of the error of type E that the action throws.
template <class E = Error>
std::string error_of(auto action) {
  try {
    action();
  } catch (const E& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace velkaro
