// The bounds of an interval over an ordered value logic V.
#pragma once

#include <variant>

#include "src/logic/logic.h"

namespace velkaro::Interv {

enum class Infinity { minus, plus };

template <Logic::T V>
class Bound {
 public:
  using Value = typename V::Formula;

  Bound(Infinity infinity) : bound_(infinity) {}
  Bound(Value value) : bound_(std::move(value)) {}

  // Null for an infinity.
  const Value* value() const { return std::get_if<Value>(&bound_); }

  // 0 when the bounds overlap, and then one entails the other.
  friend int compare_bound(const Bound& a, const Bound& b) {
    return a.value() && b.value() ? V::compare(*a.value(), *b.value()) : a.side() - b.side();
  }
  friend bool entails_bound(const Bound& a, const Bound& b) {
    return !a.value() || !b.value() || V::entails(*a.value(), *b.value());
  }

  // The bounds of an intersection: of two that overlap, the more specific.
  friend Bound max_of_min(const Bound& a, const Bound& b) {
    const int order = compare_bound(a, b);
    return (order == 0 ? first_is_inside(b, a) : order < 0) ? b : a;
  }
  friend Bound min_of_max(const Bound& a, const Bound& b) {
    const int order = compare_bound(a, b);
    return (order == 0 ? first_is_inside(a, b) : order < 0) ? a : b;
  }

  // The bounds of a hull: of two that overlap, the more general.
  friend Bound max_of_max(const Bound& a, const Bound& b) {
    const int order = compare_bound(a, b);
    return (order == 0 ? first_is_inside(a, b) : order < 0) ? b : a;
  }
  friend Bound min_of_min(const Bound& a, const Bound& b) {
    const int order = compare_bound(a, b);
    return (order == 0 ? first_is_inside(a, b) : order > 0) ? b : a;
  }

  std::size_t hash() const { return value() ? V::hash(*value()) : side(); }
  auto operator<=>(const Bound&) const = default;

 private:
  int side() const { return value() ? 0 : *this == Infinity::minus ? -1 : 1; }

  static bool first_is_inside(const Bound& a, const Bound& b) {
    if (entails_bound(a, b)) return true;
    if (entails_bound(b, a)) return false;
    throw Failure("Bug in the logic argument of Interv: compare x y = 0 ==> x |= y or y |= x.");
  }

  std::variant<Infinity, Value> bound_;
};

}  // namespace velkaro::Interv
