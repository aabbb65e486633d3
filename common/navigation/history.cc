/*
 * Moves both stacks one increment at a time, each applied to the current top, or to All when the
 * stack is empty; going back on an empty stack does nothing.
 */
#include "common/navigation/history.h"

namespace velkaro {

void History::wq_incr(const Query::Increment& increment) {
  Prop query = increment(wq());
  Node::check_belongs(lattice_, query);
  query_history_.push_back(std::move(query));
}

void History::wq_back() {
  if (!query_history_.empty()) query_history_.pop_back();
}

void History::wv_incr(const Query::Increment& increment) {
  view_history_.push_back(Node::get_view(lattice_, increment(wv())));
}

void History::wv_back() {
  if (!view_history_.empty()) view_history_.pop_back();
}

Node::View History::get_wv() const {
  // An empty stack holds no computed view, so the one for All is requested here.
  return view_history_.empty() ? Node::get_view(lattice_, Prop::All()) : view_history_.back();
}

Node::ViewTest History::view_test() const {
  return [view = get_wv()](NodeId id) { return Node::pred_of_view(*view, id); };
}

}  // namespace velkaro
