/*
 * Turns the increments that a context offers into a sorted list of rows. ls collects them through
 * increments, which holds the lock and, when a feature is given, narrows the context's view just
 * for that time. It then thins the list if the view has a minimum support, and sorts it in the
 * view's order. ls_opt puts the view's cache in front of this.
 */
#include "interface/browser/rows.h"

#include <algorithm>

#include "common/contract/threads_common.h"
#include "interface/browser/texts.h"

namespace velkaro::Gui {
namespace {

// Narrows the context's view to one feature for as long as it lives.
class NarrowedView {
 public:
  NarrowedView(Context& context, const Feature& feature) : context_(context) {
    context.wv_incr([&](const Prop&) { return context.query_of_feature(feature); });
  }
  NarrowedView(const NarrowedView&) = delete;
  NarrowedView& operator=(const NarrowedView&) = delete;
  ~NarrowedView() { context_.wv_back(); }

 private:
  Context& context_;
};

Rows increments(Context& context, LinkOptions options, const std::optional<Feature>& under) {
  // Locals are destroyed in reverse order, so the view is widened again before the lock is
  // released, even if a call below throws.
  const Threads_common::Lock lock;
  std::optional<NarrowedView> narrowed;
  if (under) narrowed.emplace(context, *under);
  options.insert(options.begin(), link_option::NoObjs{});

  Rows rows;
  for (const Increment& increment : context.links(options).increments) {
    for (const Feature& feature : context.propr_logs(increment)) {
      std::string text = string_of_log(context, feature);
      rows.push_back({feature, std::move(text), Context::propr_supp(increment)});
    }
  }
  return rows;
}

// Drops the rows of count 1, then those of count 2 and so on, for as long as there are too many and
// at least two would be left.
void thin(Rows& rows) {
  constexpr std::size_t enough = 60;
  if (rows.size() <= enough) return;
  std::ranges::sort(rows, std::greater(), &Row::count);
  // Row 60 is the first one too many, so a cut at its count leaves at most 60. The other bound
  // saves rows 0 and 1: with counts 9, 5, 5 and so on past row 60, the cut is min(5, 4) = 4 and
  // all the fives stay. If rows[1] has count 1, the cut is 0 and nothing goes.
  const int last_cut = std::min(std::max(1, rows[enough].count), rows[1].count - 1);
  if (last_cut >= 1) std::erase_if(rows, [&](const Row& row) { return row.count <= last_cut; });
}

}  // namespace

int sort_by_count(const Row& a, const Row& b) {
  return a.count != b.count ? b.count - a.count : a.text.compare(b.text);
}

int sort_by_feature(const Row& a, const Row& b) {
  const int by_text = a.text.compare(b.text);
  return by_text != 0 ? by_text : b.count - a.count;
}

Rows ls(Context& context, const StateView& view, const std::optional<Feature>& under) {
  Rows rows = increments(context, view.options, under);
  if (last_option<link_option::SuppMin>(view.options) != nullptr) thin(rows);
  std::ranges::sort(rows, [&](const Row& a, const Row& b) { return view.row_order(a, b) < 0; });
  return rows;
}

std::shared_ptr<const Rows> ls_opt(Context& context, bool force, StateView& view,
                                   const std::optional<Feature>& under) {
  // A change of the options or of the feature is not noticed here, so it takes force to list
  // again. Holders of the old rows keep them, as the cache is replaced and not altered.
  if (force || !view.cached_rows) {
    view.cached_rows = std::make_shared<const Rows>(ls(context, view, under));
  }
  return view.cached_rows;
}

}  // namespace velkaro::Gui
