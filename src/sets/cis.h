#pragma once

#include <compare>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <utility>
#include <vector>

#include "src/platform/serialiser.h"

namespace velkaro {

// A compact integer set: non-negative integers, kept as runs of consecutive ones. Equal sets have
// equal runs, since two runs never touch.
//
// The set is read from its greatest element down but stored the other way round, so that adding a
// new greatest element is an append. The operations on one element change the set in place, and
// leave it as it was if they throw; those on two sets make a new one, and skip over the larger set
// when the other is small.
class Cis {
 public:
  struct Run {
    int low;
    int high;
    auto operator<=>(const Run&) const = default;
  };

  Cis() = default;
  Cis(std::initializer_list<int> elements) : Cis(of_list(elements)) {}

  static Cis empty() { return {}; }
  static Cis singleton(int x) { return {x}; }
  static Cis of_list(std::vector<int> list);
  // The runs may come in any order, and may overlap.
  static Cis of_runs(std::vector<Run> runs);

  // The union of the sets that `set_of` gives for the elements of a range.
  template <class Range, class SetOf = std::identity>
  static Cis union_r(const Range& range, SetOf set_of = {}) {
    std::vector<Run> runs;
    for (const auto& element : range) {
      const Cis& set = std::invoke(set_of, element);
      runs.insert(runs.end(), set.runs_.begin(), set.runs_.end());
    }
    return of_runs(std::move(runs));
  }

  // Puts an element, or the run from low to high, in front. It must lie above the whole set, or
  // else this is a ContractFailure. An empty run adds nothing.
  void cons_single(int x);
  void cons_interv(int high, int low);

  // Case analysis of the greatest run: on_nil(), on_single(x, rest) or on_run(run, rest).
  template <class OnNil, class OnSingle, class OnRun>
  auto step(OnNil on_nil, OnSingle on_single, OnRun on_run) const {
    if (is_empty()) return on_nil();
    const Run first = runs_.back();
    Cis rest = *this;
    rest.runs_.pop_back();
    return first.low == first.high ? on_single(first.low, rest) : on_run(first, rest);
  }

  bool is_empty() const { return runs_.empty(); }
  int cardinal() const { return cardinal_aux(0); }
  int cardinal_aux(int acc) const;
  bool mem(int x) const;

  void add(int x);
  void remove(int x);

  Cis union_(const Cis& b) const;
  Cis inter(const Cis& b) const;
  Cis diff(const Cis& b) const;
  bool subset(const Cis& b) const;

  // Both go from the greatest element down.
  template <class F>
  void iter(F f) const {
    for (const Run run : std::views::reverse(runs_)) {
      for (int x = run.high; x >= run.low; --x) f(x);
    }
  }

  template <class F, class Acc>
  Acc fold(F f, Acc acc) const {
    iter([&](int x) { acc = f(std::move(acc), x); });
    return acc;
  }

  // Both are in increasing order.
  std::vector<int> elements() const;
  const std::vector<Run>& runs() const { return runs_; }

  // Sets are ordered as their lists: the greatest run first, a single x as x, a run as -high, low.
  bool operator==(const Cis&) const = default;
  std::strong_ordering operator<=>(const Cis& b) const;

  void save(Writer& out) const;
  static Cis load(Reader& in);

 private:
  // Adds a run that does not begin below the greatest one.
  void append(Run run);

  std::vector<Run> runs_;
};

}  // namespace velkaro
