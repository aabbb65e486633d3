/*
 * Keeps the steps of navigation on two stacks, with the current step at the back of the first, and
 * moves the context's queries along with them. Starting over, adding a step and going either way
 * all raise the count of moves.
 */
#include "interface/browser/history.h"

#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

void move_top(std::vector<State>& from, std::vector<State>& to) {
  to.push_back(std::move(from.back()));
  from.pop_back();
}

}  // namespace

History::History(Context& context) : context_(context) { state_init(); }

void History::state_init() {
  history_ = {State{.working_query = context_.wq()}};
  forward_history_.clear();
  ++moves_;
}

void History::state_new() {
  Prop working_query = context_.wq();
  StateView root_view = current().root_view.without_rows();
  State next{context_.extent().cardinal(), std::move(working_query), std::move(root_view)};
  // The views come without their rows, so the new step keeps what was expanded but not what was
  // cached for the former one.
  for (const auto& [text, view] : current().views) next.views.emplace(text, view.without_rows());
  history_.push_back(std::move(next));
  forward_history_.clear();
  ++moves_;
}

void History::state_backward() {
  if (history_.size() < 2) return;
  move_top(history_, forward_history_);
  context_.wq_back();
  ++moves_;
}

void History::state_forward() {
  if (forward_history_.empty()) return;
  // Moved first, because the function below reads the query from the step that has just become
  // current.
  move_top(forward_history_, history_);
  context_.wq_incr([&](const Prop&) { return current().working_query; });
  ++moves_;
}

void cd_abs(Context& context, const std::string& text) {
  context.wq_incr(
      [&](const Prop&) { return parse_of_string(context, &Context::parse_query, text); });
}

}  // namespace velkaro::Gui
