// The rows of the feature tree: which ones a listing has, and in what order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/context/context.h"

namespace velkaro::Gui {

struct Row {
  Feature feature;
  std::string text;  // the feature, printed
  int count;         // the objects of the working query that have it
};
using Rows = std::vector<Row>;

// Negative, zero or positive, as the first row goes before, with or after the second.
using RowOrder = int (*)(const Row&, const Row&);
int sort_by_count(const Row& a, const Row& b);    // the largest count first, then by text
int sort_by_feature(const Row& a, const Row& b);  // by text, then the largest count first

// How the root, or the children of one expanded row, are listed.
struct StateView {
  std::shared_ptr<const Rows> cached_rows;  // the last listing, if there was one
  LinkOptions options;
  RowOrder row_order = sort_by_count;

  StateView without_rows() const { return {nullptr, options, row_order}; }
};

// The features that refine the working query: those under one feature, or else those of the root.
// With a minimum support, a long listing loses its rarest rows.
Rows ls(Context& context, const StateView& view, const std::optional<Feature>& under);

// The same from the view's cache, which is filled first if it is empty or if that is forced.
std::shared_ptr<const Rows> ls_opt(Context& context, bool force, StateView& view,
                                   const std::optional<Feature>& under);

}  // namespace velkaro::Gui
