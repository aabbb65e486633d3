#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "common/context/context.h"
#include "interface/browser/rows.h"

namespace velkaro::Gui {

// What the user saw at one step of navigation.
struct State {
  int nb_objects = 0;
  Prop working_query;
  StateView root_view = {};
  std::unordered_map<std::string, StateView> views = {};  // of the expanded rows, by their text
};

// The steps behind and ahead of the current one. They move together with the context's own history
// of queries.
class History {
 public:
  explicit History(Context& context);

  State& current() { return history_.back(); }

  // Counts the changes of the current step. Two listings made at the same count show the same
  // step, and so the same query.
  unsigned long moves() const { return moves_; }

  // Forgets every step, and starts again from the working query.
  void state_init();

  // Follows each query that is pushed on the context. The new step has the same rows expanded, with
  // the same options, and nothing ahead of it.
  void state_new();

  // Both do nothing at their end of the history.
  void state_backward();
  void state_forward();

 private:
  Context& context_;
  std::vector<State> history_;  // never empty
  std::vector<State> forward_history_;
  unsigned long moves_ = 0;
};

// Pushes the query that a text spells on the context, or nothing if that throws.
void cd_abs(Context& context, const std::string& text);

}  // namespace velkaro::Gui
