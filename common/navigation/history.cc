#include "common/navigation/history.h"

namespace velkaro {

void History::wq_incr(const Query::Increment& increment) {
  Prop query = increment(wq());
  Node::check_belongs(lattice_, query);
  queries_.push_back(std::move(query));
}

void History::wq_back() {
  if (!queries_.empty()) queries_.pop_back();
}

void History::wv_incr(const Query::Increment& increment) {
  views_.push_back(Node::get_view(lattice_, increment(wv())));
}

void History::wv_back() {
  if (!views_.empty()) views_.pop_back();
}

Node::View History::get_wv() const {
  return views_.empty() ? Node::get_view(lattice_, Prop::All()) : views_.back();
}

Node::ViewTest History::view_test() const {
  return [view = get_wv()](NodeId id) { return Node::pred_of_view(*view, id); };
}

}  // namespace velkaro
