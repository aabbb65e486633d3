/*
 * Answers a navigation request: it turns the options into a filter and search settings, runs the
 * search from the current view, and sorts what was found. The search holds references to the
 * lattice and the object set, so both must outlive it.
 */
#include "common/navigation/increments.h"

#include "src/platform/pattern.h"

namespace velkaro {
namespace {

// Tests the conditions among the options, from the last to the first.
class Filter {
 public:
  // Keeps a reference to the options, which must outlive the filter.
  Filter(const Feat& feat, const LinkOptions& options)
      : feat_(feat), options_(options), compiled_(options.size()) {}

  bool operator()(const Feature& f) {
    for (std::size_t i = options_.size(); i-- > 0;) {
      if (std::holds_alternative<link_option::ValOnly>(options_[i]) && !feat_.isvalue(f)) {
        return false;
      }
      if (const auto* pattern = std::get_if<link_option::Pattern>(&options_[i])) {
        // Compiled when a feature first gets this far, then reused. As later options are tested
        // first, a feature they reject never reaches this expression.
        if (!compiled_[i]) compiled_[i].emplace(pattern->expression);
        if (!compiled_[i]->found_in(feat_.text(f))) return false;
      }
    }
    return true;
  }

 private:
  const Feat& feat_;
  const LinkOptions& options_;
  std::vector<std::optional<Pattern>> compiled_;
};

NodeId start_of(const Prop& view) {
  const bool is_one_feature = view.is(Connective::Atom) && view.root().atom().kind == Leaf::below;
  return is_one_feature ? view.root().atom().node.id : top_node;
}

// A single increment is no choice at all, so the search goes on below it while it finds any.
std::vector<Found> incrs_links(const IncrementSearch& search, NodeId start, bool most_spec) {
  // If the start gives only A, and A gives B and C, the result is B and C. If nothing is found
  // below A, the break keeps A itself.
  std::vector<Found> found = search.below(start);
  while (found.size() == 1) {
    std::vector<Found> deeper = search.below(found.front().node);
    if (deeper.empty()) break;
    found = std::move(deeper);
  }
  if (most_spec) return search.most_specific(found);
  return found;
}

}  // namespace

LinksResult links(const Lattice& lattice, const History& history, const LinkOptions& options) {
  using namespace link_option;
  const auto objects = ExtentArray::ar_ext_l_from_ext(lattice, history.extent());
  const auto* supp_min = last_option<SuppMin>(options);
  Node::ViewTest view = history.view_test();
  std::function<bool(const Feature&)> filter = Filter(lattice.feat, options);
  const IncrementSearch search = {.lattice = lattice,
                                  .objects = objects,
                                  .view = std::move(view),
                                  .filter = std::move(filter),
                                  .supp_min = supp_min != nullptr ? supp_min->support : 1,
                                  .strict = last_option<NoViews>(options) == nullptr};
  std::vector<Found> found =
      incrs_links(search, start_of(history.wv()), last_option<MostSpec>(options) != nullptr);

  LinksResult result{{}, {}, objects.count()};
  // The locals must be computed before the sorts below, which move `found` away.
  if (!last_option<NoObjs>(options)) result.locals = get_locals_links(objects.objects(), found);
  if (last_option<SortCtx>(options)) {
    result.increments = sort_ctx(lattice, std::move(found));
  } else if (last_option<MaxOnly>(options)) {
    result.increments = sort_max(lattice, result.count, std::move(found));
    // sort_max delivers decreasing support, while the result promises increasing support as the
    // other two sorts give it.
    std::ranges::reverse(result.increments);
  } else {
    result.increments = sort_log(lattice, std::move(found));
  }
  return result;
}

}  // namespace velkaro
