#pragma once

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "src/platform/error.h"
#include "src/platform/serialiser.h"

namespace velkaro {

enum class Inclusion { superset, subset, equal, neither };
enum class Membership { first_only, second_only, both };

// A set as an ordered list: a plain value that is read from its greatest element down.
//
// It is stored the other way round, so that adding a new greatest element is an append. add, remove
// and flip change the set in place; the operations on two sets make a new one.
template <class T>
class LSet {
 public:
  using value_type = T;

  LSet() = default;
  LSet(std::initializer_list<T> elements) : LSet(of_list(elements)) {}

  static LSet empty() { return {}; }
  static LSet singleton(T x) { return {std::move(x)}; }

  static LSet of_list(std::vector<T> list) {
    if (!std::ranges::is_sorted(list)) std::ranges::sort(list);
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return from_storage(std::move(list));
  }

  // A list that only poses as a set: it is read in the order given, and good for nothing else.
  static LSet in_given_order(std::vector<T> list) {
    std::ranges::reverse(list);
    return from_storage(std::move(list));
  }

  // The order in which a set is read: the reverse of the elements' own.
  static auto compare(const T& a, const T& b) { return b <=> a; }

  auto begin() const { return increasing_.rbegin(); }
  auto end() const { return increasing_.rend(); }
  bool is_empty() const { return increasing_.empty(); }
  std::size_t cardinal() const { return increasing_.size(); }

  bool mem(const T& x) const { return std::ranges::binary_search(increasing_, x); }
  bool contains(const LSet& b) const { return std::ranges::includes(increasing_, b.increasing_); }

  Inclusion comp(const LSet& b) const {
    if (contains(b)) return cardinal() == b.cardinal() ? Inclusion::equal : Inclusion::superset;
    return b.contains(*this) ? Inclusion::subset : Inclusion::neither;
  }

  void add(T x) {
    if (is_empty() || increasing_.back() < x) return increasing_.push_back(std::move(x));
    const auto place = std::ranges::lower_bound(increasing_, x);
    if (*place != x) increasing_.insert(place, std::move(x));
  }

  void remove(const T& x) {
    const auto place = std::ranges::lower_bound(increasing_, x);
    if (place != increasing_.end() && *place == x) increasing_.erase(place);
  }

  void flip(const T& x) { mem(x) ? remove(x) : add(x); }

  // subtract, in place. Cheap when this set is large and few of its elements go.
  void remove_all(const LSet& b) {
    const auto first = std::ranges::find_if(b.increasing_, [&](const T& x) { return mem(x); });
    if (first == b.increasing_.end()) return;
    const auto from = std::ranges::lower_bound(increasing_, *first);
    increasing_.erase(std::remove_if(from, increasing_.end(), [&](const T& x) { return b.mem(x); }),
                      increasing_.end());
  }

  LSet union_(const LSet& b) const { return merge(b, std::ranges::set_union); }
  LSet inter(const LSet& b) const { return merge(b, std::ranges::set_intersection); }
  LSet subtract(const LSet& b) const { return merge(b, std::ranges::set_difference); }

  static LSet union_r(const std::vector<LSet>& sets) {
    std::vector<T> all;
    for (const LSet& set : sets) all.insert(all.end(), set.begin(), set.end());
    return of_list(std::move(all));
  }

  static LSet inter_r(const std::vector<LSet>& sets) {
    if (sets.empty()) throw InvalidArgument("inter_r : empty list of sets");
    LSet common = sets.front();
    for (const LSet& set : sets) common = common.inter(set);
    return common;
  }

  LSet subtract_r(const std::vector<LSet>& sets) const { return subtract(union_r(sets)); }

  // acc = f(acc, membership, x) for every x of either set, from the greatest down.
  template <class F, class Acc>
  Acc fold(F f, Acc acc, const LSet& b) const {
    for (const T& x : union_(b)) {
      const Membership membership = !b.mem(x) ? Membership::first_only
                                    : !mem(x) ? Membership::second_only
                                              : Membership::both;
      acc = f(std::move(acc), membership, x);
    }
    return acc;
  }

  bool operator==(const LSet&) const = default;
  friend auto operator<=>(const LSet& a, const LSet& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

  void save(Writer& out) const { out.put(increasing_); }
  static LSet load(Reader& in) { return of_list(in.get<std::vector<T>>()); }

 private:
  static LSet from_storage(std::vector<T> storage) {
    LSet set;
    set.increasing_ = std::move(storage);
    return set;
  }

  LSet merge(const LSet& b, const auto& algorithm) const {
    LSet result;
    algorithm(increasing_, b.increasing_, std::back_inserter(result.increasing_));
    return result;
  }

  std::vector<T> increasing_;
};

}  // namespace velkaro
