#pragma once

#include <vector>

#include "common/lattice/views.h"
#include "common/query/query.h"

namespace velkaro {

// The user's place: a stack of working queries, which select the objects, and a stack of views,
// which select the features on offer. An empty stack stands for All.
class History {
 public:
  explicit History(Lattice& lattice) : lattice_(lattice) {}

  // An increment that throws leaves its stack as it was.
  Prop wq() const { return query_history_.empty() ? Prop::All() : query_history_.back(); }
  void wq_incr(const Query::Increment& increment);
  void wq_back();

  Prop wv() const { return view_history_.empty() ? Prop::All() : view_history_.back()->prop; }
  void wv_incr(const Query::Increment& increment);
  void wv_back();

  // The objects of the working query.
  Ext extent() const { return Node::prop_extent(lattice_, wq()); }

  // The current view, computed; and as a test that keeps it alive.
  Node::View get_wv() const;
  Node::ViewTest view_test() const;

 private:
  Lattice& lattice_;
  std::vector<Prop> query_history_;
  std::vector<Node::View> view_history_;
};

}  // namespace velkaro
