// The increments of the working query: the features that would refine it, and how far.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "common/navigation/history.h"
#include "common/navigation/increment_search.h"

namespace velkaro {
namespace link_option {

// The fewest objects that an increment keeps. The last one given counts, and without any it is 1.
struct SuppMin {
  int support;
  bool operator==(const SuppMin&) const = default;
};
// Only values.
struct ValOnly {
  bool operator==(const ValOnly&) const = default;
};
// Only features whose text holds a match. An invalid expression is a Failure once it is tried.
struct Pattern {
  std::string expression;
  bool operator==(const Pattern&) const = default;
};
// In place of each increment, the most specific features that keep the same objects.
struct MostSpec {
  bool operator==(const MostSpec&) const = default;
};
// No feature that keeps every object; the search goes on below it.
struct NoViews {
  bool operator==(const NoViews&) const = default;
};
// The orders of sort_max and of sort_ctx, which wins if both are given.
struct MaxOnly {
  bool operator==(const MaxOnly&) const = default;
};
struct SortCtx {
  bool operator==(const SortCtx&) const = default;
};
// Do not compute the locals.
struct NoObjs {
  bool operator==(const NoObjs&) const = default;
};

using Any = std::variant<SuppMin, ValOnly, Pattern, MostSpec, NoViews, MaxOnly, SortCtx, NoObjs>;

}  // namespace link_option

using LinkOption = link_option::Any;
using LinkOptions = std::vector<LinkOption>;

// The last option of one case, or null.
template <class Option>
const Option* last_option(const LinkOptions& options) {
  const Option* last = nullptr;
  for (const LinkOption& option : options) {
    if (const auto* found = std::get_if<Option>(&option)) last = found;
  }
  return last;
}

struct LinksResult {
  std::vector<Increment> increments;  // by increasing support
  Ext locals;                         // the objects that no increment keeps
  int count;                          // the number of objects of the query
};

// The search starts below the current view if that is a single feature, and else at the top.
LinksResult links(const Lattice& lattice, const History& history, const LinkOptions& options);

}  // namespace velkaro
