// The logic of closed intervals over an ordered value logic V.
//
//   plain syntax:    v     .. v    v ..    a .. b       ..       min      max
//   verbose syntax:  = v   < v     > v     in a .. b    in ..    = min    = max
#pragma once

#include "src/logic/bound.h"
#include "src/logic/logic.h"
#include "src/support/common.h"

namespace velkaro::Interv {

struct Param {
  bool verbose;
};

// Both bounds belong to the interval. Equal bounds make a point, which may also lie at an
// infinity: that is what min and max stand for.
template <Logic::T V>
struct Interval {
  Bound<V> low;
  Bound<V> high;
  auto operator<=>(const Interval&) const = default;
};

template <const Param& param, Logic::T V>
struct Make : Logic::ByEntailment<Make<param, V>, Interval<V>> {
  using Formula = Interval<V>;
  using Value = typename V::Formula;

  // A point is not enough: over dates, the point 2005 is no value, because jan 2005 is more
  // specific.
  static bool isvalue(const Formula& x) { return single_value(x) && V::isvalue(*single_value(x)); }
  static std::optional<Formula> top() { return everything(); }

  // Each bound of x must lie strictly inside that of y or, where the two overlap, entail it. Over
  // dates, jan 2005 .. mar 2005 therefore entails the point 2005: both comparisons give 0, and
  // both months entail the year.
  static bool entails(const Formula& x, const Formula& y) {
    const int low = compare_bound(y.low, x.low);
    const int high = compare_bound(x.high, y.high);
    return (low < 0 || (low == 0 && entails_bound(x.low, y.low))) &&
           (high < 0 || (high == 0 && entails_bound(x.high, y.high)));
  }

  // Null when the intersection is empty: 1 .. 2 and 4 .. 9 give the low bound 4 and the high bound
  // 2. Bounds that merely overlap still count as an intersection, so 1 .. 3 and 3 .. 5 give the
  // point 3.
  static std::optional<Formula> conj(const Formula& x, const Formula& y) {
    const Formula both{max_of_min(x.low, y.low), min_of_max(x.high, y.high)};
    return compare_bound(both.low, both.high) > 0 ? std::nullopt : std::optional(both);
  }

  static Logic::Flagged<Formula> features(const Formula& x) {
    Logic::Flagged<Formula> result = {{true, everything()}};
    if (const Value* v = single_value(x)) {
      // A point can be found by the features of its value, each as a point again: 12 jan 2005 also
      // yields jan 2005 and 2005.
      Logic::append_wrapped(result, V::features(*v), point);
    } else {
      result.emplace_back(true, x);
    }
    return result;
  }

  // The only candidate is the hull: 1 .. 3 and 7 .. 9 give 1 .. 9. A known 2 .. 8 already entails
  // that, and then nothing is returned.
  static std::vector<Formula> gen(const Formula& x, const Formula& y,
                                  const std::vector<Formula>& known) {
    const Formula hull{min_of_min(x.low, y.low), max_of_max(x.high, y.high)};
    if (Logic::is_known<Make>(hull, known)) return {};
    return {hull};
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    return param.verbose ? parse_verbose(stream) : parse_plain(stream);
  }

  static Tokens print(const Formula& x) {
    if (!param.verbose) return print_plain(x);
    // Points come first, including min and max, so the cases below see two different bounds.
    if (x.low == x.high) return spaced({Token::Equal}, print_plain(x));
    const Value* low = x.low.value();
    const Value* high = x.high.value();
    // The test of the high bound leaves the unbounded interval to the last case, which prints it
    // after "in".
    if (x.low == Infinity::minus && high) return spaced({Token::Less}, V::print(*high));
    if (low && x.high == Infinity::plus) return spaced({Token::Greater}, V::print(*low));
    return spaced({Token::Ident{"in"}}, print_plain(x));
  }

  // Offers the end points first, then the interval with one side opened, then each bound
  // simplified in turn. With open integers, 199* .. 2005 gives 199*, 2005, 199* .., .. 2005, 19**
  // .. 2005 and 199* .. 200*. An interval without a finite bound gives nothing. The lambdas copy
  // x, so they do not depend on the caller's reference.
  static Logic::Sequence<Formula> simpl(const Formula& x) {
    if (const Value* v = single_value(x)) return Common::stream_map(point, V::simpl(*v));

    std::vector<Formula> simplest;
    if (x.low.value()) simplest.push_back(point(x.low));
    if (x.high.value()) simplest.push_back(point(x.high));
    if (x.low.value() && x.high.value()) {
      simplest.push_back({x.low, Infinity::plus});
      simplest.push_back({Infinity::minus, x.high});
    }
    return Logic::followed_by(Logic::followed_by(Logic::sequence_of(std::move(simplest)),
                                                 [x] { return simpl_bound(x, &Formula::low); }),
                              [x] { return simpl_bound(x, &Formula::high); });
  }

  static std::size_t hash(const Formula& x) { return Logic::mix(x.low.hash(), x.high.hash()); }

  // An interval lies inside a single value only if its lower bound does.
  static void need(const Formula& x, std::string& key) {
    // Other intervals add nothing to the key, and an empty key is a prefix of whatever is offered.
    if (const Value* v = single_value(x)) V::need(*v, key);
  }
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    // With an infinite low bound the interval cannot lie inside a finite point, so no value key is
    // due, but emit must still be called once.
    x.low.value() ? V::offer(*x.low.value(), key, emit) : emit();
  }

 private:
  static Formula everything() { return {Infinity::minus, Infinity::plus}; }
  static Formula point(const Bound<V>& bound) { return {bound, bound}; }
  // Null for min and max too, although their bounds are equal, so callers that care must test for
  // those separately.
  static const Value* single_value(const Formula& x) {
    return x.low == x.high ? x.low.value() : nullptr;
  }

  static Logic::Sequence<Formula> simpl_bound(const Formula& x, Bound<V> Formula::* end) {
    // An infinity has nothing simpler, so that end contributes no formulas.
    if (!(x.*end).value()) return Logic::sequence_of<Formula>({});
    const auto with_bound = [x, end](const Value& v) {
      Formula simpler = x;
      simpler.*end = v;
      return simpler;
    };
    return Common::stream_map(with_bound, V::simpl(*(x.*end).value()));
  }

  static std::optional<Formula> parse_infinity(TokenStream& stream) {
    if (stream.accept("min")) return point(Infinity::minus);
    if (stream.accept("max")) return point(Infinity::plus);
    return std::nullopt;
  }

  static std::optional<Formula> parse_plain(TokenStream& stream) {
    const std::optional<Value> low = V::parse(stream);
    // Without dots, a value is a point; min and max are tried only when V reads no value.
    if (!stream.accept(Token::DotDot)) return low ? point(*low) : parse_infinity(stream);

    Formula x = everything();
    if (low) x.low = *low;
    if (const std::optional<Value> high = V::parse(stream)) x.high = *high;
    // Only bounds wholly in the wrong order are refused, such as 5 .. 3. Over dates, 2005 .. jan
    // 2005 passes, because the two overlap and compare as 0.
    if (compare_bound(x.low, x.high) > 0) throw SyntaxError("Syntax error: inconsistent interval");
    return x;
  }

  static std::optional<Formula> parse_verbose(TokenStream& stream) {
    using Syntax::expect;
    if (stream.accept(Token::Equal)) {
      if (const std::optional<Value> v = V::parse(stream)) return point(*v);
      return expect(parse_infinity(stream), "Syntax error: value expected after '='");
    }
    if (stream.accept(Token::Less)) {
      return Formula{Infinity::minus,
                     expect(V::parse(stream), "Syntax error: value expected after '<'")};
    }
    if (stream.accept(Token::Greater)) {
      return Formula{expect(V::parse(stream), "Syntax error: value expected after '>'"),
                     Infinity::plus};
    }
    if (!stream.accept("in")) return std::nullopt;
    // The plain syntax also takes a lone value, so "in 5" reads as the same formula as "= 5".
    return expect(parse_plain(stream), "Syntax error: value interval expected after 'in'");
  }

  static Tokens spaced(Tokens left, Tokens right) {
    left.emplace_back(Token::PP_blank);
    append(left, std::move(right));
    return left;
  }

  // The blanks keep the dots from being read as part of a number.
  static Tokens print_plain(const Formula& x) {
    if (const Value* v = single_value(x)) return V::print(*v);
    // Equal bounds without a value can only be one of the two infinities.
    if (x.low == x.high) return {Token::Ident{x.low == Infinity::minus ? "min" : "max"}};
    // The bounds differ from here on, so a low bound of plus or a high bound of minus would put
    // them in reverse order.
    if (x.low == Infinity::plus || x.high == Infinity::minus) {
      throw Failure("Bug in Interval.print: invalid interval");
    }
    Tokens tokens = {Token::DotDot};
    if (x.low.value()) tokens = spaced(V::print(*x.low.value()), std::move(tokens));
    if (x.high.value()) tokens = spaced(std::move(tokens), V::print(*x.high.value()));
    return tokens;
  }
};

}  // namespace velkaro::Interv
