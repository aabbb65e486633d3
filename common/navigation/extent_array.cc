/*
 * Builds the lookup table behind ExtentArray and picks, for each intersection, between that table
 * and a merge of runs.
 */
#include "common/navigation/extent_array.h"

namespace velkaro {
namespace {

// The size is taken first; braces evaluate left to right, so the move comes after.
Support counted(Ext objects) { return {objects.cardinal(), std::move(objects)}; }

}  // namespace

ExtentArray ExtentArray::ar_ext_l_from_ext(const Lattice& lattice, Ext objects) {
  ExtentArray array;
  array.count_ = objects.cardinal();
  array.all_ = objects == lattice.top().ext;
  if (!array.all_ && !objects.is_empty()) {
    // The table ends at the highest member: {2,5} takes 6 entries.
    array.members_.resize(objects.runs().back().high + 1);
    objects.iter([&](ObjectId o) { array.members_[o] = true; });
  }
  array.objects_ = std::move(objects);
  return array;
}

Support ExtentArray::inter_ar_ext(const Ext& e) const {
  if (all_) return counted(e);
  // Long runs are quicker to intersect as runs, scattered objects to look up one by one.
  constexpr std::size_t long_run = 8;
  // 30 objects in 3 runs exceed 8 * 3 and are intersected as runs; 20 are looked up singly.
  if (std::cmp_greater(e.cardinal(), long_run * e.runs().size())) return counted(objects_.inter(e));

  Ext members;
  for (const auto [low, high] : e.runs()) {
    for (ObjectId o = low; o <= high; ++o) {
      if (mem_ar_ext(o)) members.add(o);
    }
  }
  return counted(std::move(members));
}

Support ExtentArray::subtract_ar_ext(const Ext& e) const {
  return counted(all_ ? Ext() : e.diff(objects_));
}

}  // namespace velkaro
