/*
 * Builds and changes sets held as increasing runs with at least one absent integer between
 * neighbours. Input that arrives in order goes through append, which joins runs that meet; inter,
 * diff and load fill runs_ directly, because what they produce is already kept apart. Operations
 * on one element search the upper ends of the runs, while inter, diff and subset walk two sets in
 * step and let gallop pass over long stretches.
 */
#include "src/sets/cis.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace velkaro {
namespace {

using Run = Cis::Run;

// The first run in [from, end) that reaches x. The steps double, so a short way costs little.
template <class Iterator>
Iterator gallop(Iterator from, Iterator end, int x) {
  std::ptrdiff_t step = 1;
  // A jump is made only when the last run it passes ends below x, so the answer is not skipped.
  // With ends 1, 3, 5, 7, 9 and x = 8, it passes one run, then two, and searches the last two.
  for (; step < end - from && from[step - 1].high < x; step *= 2) from += step;
  return std::ranges::lower_bound(from, from + std::min(step, end - from), x, {}, &Run::high);
}

std::pair<int, int> as_listed(Run run) {
  return {run.low == run.high ? run.high : -run.high, run.low};
}

}  // namespace

Cis Cis::of_list(std::vector<int> list) {
  std::ranges::sort(list);
  Cis set;
  for (const int x : list) set.append({x, x});
  return set;
}

Cis Cis::of_runs(std::vector<Run> runs) {
  if (!std::ranges::is_sorted(runs)) std::ranges::sort(runs);
  Cis set;
  for (const Run run : runs) set.append(run);
  return set;
}

void Cis::append(Run run) {
  // Adding one to high could overflow at the greatest int; low is not negative, so low - 1 is
  // fine. A repeated or enclosed run changes nothing: 4..5 after 2..9 leaves 2..9.
  if (!is_empty() && run.low - 1 <= runs_.back().high) {
    runs_.back().high = std::max(runs_.back().high, run.high);
  } else {
    runs_.push_back(run);
  }
}

void Cis::cons_single(int x) {
  if (!is_empty()) {
    const Run first = runs_.back();
    require(x > first.high, "src/cis", first.low == first.high ? 30 : 31);
  }
  append({x, x});
}

void Cis::cons_interv(int high, int low) {
  // An empty run returns before the order is checked, so it is accepted wherever it lies.
  if (high < low) return;
  if (!is_empty()) {
    const Run first = runs_.back();
    const int code_before_single = high == low ? 43 : 38;
    require(low > first.high, "src/cis", code_before_single + (first.low == first.high ? 0 : 1));
  }
  append({low, high});
}

int Cis::cardinal_aux(int acc) const {
  for (const Run run : runs_) acc += run.high - run.low + 1;
  return acc;
}

bool Cis::mem(int x) const {
  // Only the first run that ends at or above x can hold it: later ones begin higher still.
  const auto run = std::ranges::lower_bound(runs_, x, {}, &Run::high);
  return run != runs_.end() && run->low <= x;
}

void Cis::add(int x) {
  if (is_empty() || x >= runs_.back().low) return append({x, x});

  // x is now below the start of the last run, so the search finds a run and above can be
  // dereferenced.
  const auto above = std::ranges::lower_bound(runs_, x, {}, &Run::high);
  if (above->low <= x) return;
  const bool touches_above = above->low == x + 1;
  const bool touches_below = above != runs_.begin() && above[-1].high == x - 1;
  // Both neighbours must become one run, or equal sets could differ in their runs: adding 4 to
  // 1..3, 5..7 gives 1..7.
  if (touches_above && touches_below) {
    above[-1].high = above->high;
    runs_.erase(above);
  } else if (touches_above) {
    above->low = x;
  } else if (touches_below) {
    above[-1].high = x;
  } else {
    runs_.insert(above, {x, x});
  }
}

void Cis::remove(int x) {
  const auto run = std::ranges::lower_bound(runs_, x, {}, &Run::high);
  if (run == runs_.end() || run->low > x) return;
  // A single goes first, since trimming it would leave an empty run behind.
  if (run->low == run->high) {
    runs_.erase(run);
  } else if (x == run->low) {
    ++run->low;
  } else if (x == run->high) {
    --run->high;
  } else {
    // The insertion comes first: if it fails for want of memory, the set is as it was.
    const auto above = runs_.insert(run, {run->low, x - 1}) + 1;
    // Removing 5 from 2..8 inserts 2..4 and trims the old run to 6..8.
    above->low = x + 1;
  }
}

Cis Cis::union_(const Cis& b) const {
  std::vector<Run> merged;
  merged.reserve(runs_.size() + b.runs_.size());
  std::ranges::merge(runs_, b.runs_, std::back_inserter(merged));
  Cis result;
  for (const Run run : merged) result.append(run);
  return result;
}

Cis Cis::inter(const Cis& b) const {
  const auto& [few, many] =
      runs_.size() <= b.runs_.size() ? std::tie(runs_, b.runs_) : std::tie(b.runs_, runs_);
  Cis result;
  auto from = many.begin();
  for (const Run run : few) {
    // The search resumes at the run last found, not past it, since a long run can meet several:
    // 0..6 meets both 1..2 and 5..9.
    from = gallop(from, many.end(), run.low);
    for (auto other = from; other != many.end() && other->low <= run.high; ++other) {
      result.runs_.push_back({std::max(run.low, other->low), std::min(run.high, other->high)});
    }
  }
  return result;
}

Cis Cis::diff(const Cis& b) const {
  Cis result;
  auto hole = b.runs_.begin();
  for (Run rest : runs_) {
    hole = gallop(hole, b.runs_.end(), rest.low);
    // Taking 3..4 and 8..12 from 1..10 puts out 1..2 here and goes on with 5..10; 8..12 then ends
    // the loop and cuts the rest to 5..7. That hole stays current, as it may reach into the next
    // run.
    for (; hole != b.runs_.end() && hole->high < rest.high; ++hole) {
      if (hole->low > rest.low) result.runs_.push_back({rest.low, hole->low - 1});
      rest.low = hole->high + 1;
    }
    if (hole != b.runs_.end()) rest.high = std::min(rest.high, hole->low - 1);
    if (rest.low <= rest.high) result.runs_.push_back(rest);
  }
  return result;
}

bool Cis::subset(const Cis& b) const {
  auto around = b.runs_.begin();
  return std::ranges::all_of(runs_, [&](Run run) {
    // Runs of b never touch, so a run is covered only if a single run of b spans it whole.
    around = gallop(around, b.runs_.end(), run.high);
    return around != b.runs_.end() && around->low <= run.low;
  });
}

std::vector<int> Cis::elements() const {
  std::vector<int> list(cardinal());
  auto place = list.rbegin();
  iter([&](int x) { *place++ = x; });
  return list;
}

// A longer run has a negative key, so {6, 7} comes before {7}.
std::strong_ordering Cis::operator<=>(const Cis& b) const {
  return std::lexicographical_compare_three_way(
      runs_.rbegin(), runs_.rend(), b.runs_.rbegin(), b.runs_.rend(),
      [](Run x, Run y) { return as_listed(x) <=> as_listed(y); });
}

// Each run is saved as the gap before it and its length, which are small and cannot be out of
// order.
void Cis::save(Writer& out) const {
  out.put(runs_.size());
  // next is the lowest start the coming run can have, two above the previous end. The runs 3..5
  // and 9..9 are put as 3, 2, 2, 0.
  std::size_t next = 0;
  for (const Run run : runs_) {
    out.put(run.low - next);
    out.put(static_cast<std::size_t>(run.high - run.low));
    next = static_cast<std::size_t>(run.high) + 2;
  }
}

Cis Cis::load(Reader& in) {
  constexpr std::size_t limit = std::numeric_limits<int>::max();
  Cis set;
  set.runs_.resize(in.get_count());
  std::size_t next = 0;
  for (Run& run : set.runs_) {
    // The sums are made in std::size_t and checked before they are narrowed to int.
    const std::size_t low = next + in.get_index(limit);
    const std::size_t high = low + in.get_index(limit);
    Reader::check(high < limit, "a set is out of range");
    run = {static_cast<int>(low), static_cast<int>(high)};
    next = high + 2;
  }
  return set;
}

}  // namespace velkaro
