// The product of two logics: a formula of A followed by a formula of B.
#pragma once

#include <utility>

#include "src/logic/logic.h"
#include "src/support/common.h"
#include "src/syntax/printer.h"

namespace velkaro::Pair {

template <Logic::T A, Logic::T B>
struct Make : Logic::Default<std::pair<typename A::Formula, typename B::Formula>> {
  using First = typename A::Formula;
  using Second = typename B::Formula;
  using Formula = std::pair<First, Second>;

  static bool isvalue(const Formula& x) { return A::isvalue(x.first) && B::isvalue(x.second); }
  // There is a top only if both logics have one, since both() gives nothing as soon as one part is
  // missing.
  static std::optional<Formula> top() { return both(A::top(), B::top()); }

  static bool entails(const Formula& x, const Formula& y) {
    return A::entails(x.first, y.first) && B::entails(x.second, y.second);
  }

  static std::optional<Formula> conj(const Formula& x, const Formula& y) {
    return both(A::conj(x.first, y.first), B::conj(x.second, y.second));
  }

  static std::optional<Formula> add(const Formula& x, const Formula& y) {
    return both(A::add(x.first, y.first), B::add(x.second, y.second));
  }

  // Takes y from the second part and, only if nothing of that would remain, from the first.
  static std::optional<Formula> sub(const Formula& x, const Formula& y) {
    // An x that does not entail y comes back whole, even if one of its parts entails the matching
    // part of y.
    if (!entails(x, y)) return x;
    // If B is an Opt and y.second is absent, B::sub gives nothing. The next line then takes
    // y.first from x.first and keeps x.second whole, so the result is empty only if A::sub leaves
    // nothing either.
    if (auto rest = B::sub(x.second, y.second)) return Formula{x.first, std::move(*rest)};
    return both(A::sub(x.first, y.first), x.second);
  }

  static Logic::Flagged<Formula> features(const Formula& x) {
    const Logic::Flagged<First> firsts = A::features(x.first);
    const Logic::Flagged<Second> seconds = B::features(x.second);
    Logic::Flagged<Formula> result;
    result.reserve(firsts.size() * seconds.size());
    // Both lists are walked backwards, so features a1, a2 and b1, b2 come out as (a2,b2), (a2,b1),
    // (a1,b2), (a1,b1). A pair is flagged only if both of its parts are.
    for (auto a = firsts.rbegin(); a != firsts.rend(); ++a) {
      for (auto b = seconds.rbegin(); b != seconds.rend(); ++b) {
        result.emplace_back(a->first && b->first, Formula{a->second, b->second});
      }
    }
    return result;
  }

  static Logic::TermNames axiom(const Formula& x, const std::optional<Formula>& y) {
    // A missing y stays missing for both parts. Otherwise each logic gets its own half, and the
    // names that either reports are joined.
    const Logic::TermNames changed = A::axiom(x.first, y ? std::optional(y->first) : std::nullopt);
    return changed.union_(B::axiom(x.second, y ? std::optional(y->second) : std::nullopt));
  }

  static std::vector<Formula> gen(const Formula& x, const Formula& y,
                                  const std::vector<Formula>& known) {
    std::vector<First> known_firsts;
    std::vector<Second> known_seconds;
    for (const auto& [first, second] : known) {
      known_firsts.push_back(first);
      known_seconds.push_back(second);
    }
    const auto firsts = A::gen(x.first, y.first, Logic::as_set(known_firsts));
    // With nothing known, both products below start from firsts, so an empty firsts already
    // settles the result and B need not be asked. With known formulas, new seconds can still
    // combine with the known firsts.
    if (known.empty() && firsts.empty()) return {};
    const auto seconds = B::gen(x.second, y.second, Logic::as_set(known_seconds));

    std::vector<Formula> result;
    const auto add_product = [&](const std::vector<First>& as, const std::vector<Second>& bs) {
      for (const First& a : as) {
        for (const Second& b : bs) result.emplace_back(a, b);
      }
    };
    // With (a,b) known and a2 and b2 new, the two calls make (a,b2) and (a2,b). With nothing
    // known, the first call pairs new with new and the second adds nothing.
    add_product(known.empty() ? firsts : known_firsts, seconds);
    add_product(firsts, known_seconds);
    std::erase_if(result, [&](const Formula& f) { return Logic::is_known<Make>(f, known); });
    // Repeats do arise: known_firsts keeps its duplicates, so (a,b) and (a,c) being known pairs a
    // twice with each new second.
    return Logic::as_set(std::move(result));
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    std::optional<First> first = A::parse(stream);
    if (!first) return std::nullopt;
    std::optional<Second> second = B::parse(stream);
    if (!second) {
      // A may have taken tokens by now. Returning nullopt would let a caller such as Sum try its
      // next logic on a stream that has already advanced, so this has to be an error.
      throw SyntaxError("Syntax error in the second part of a pair, after: " +
                        Syntax::stringizer(A::print(*first)));
    }
    return Formula{std::move(*first), std::move(*second)};
  }

  static Tokens print(const Formula& x) {
    Tokens tokens = A::print(x.first);
    // The blank is left out when the second part prints as no tokens, as an absent value may.
    if (Tokens second = B::print(x.second); !second.empty()) {
      tokens.reserve(tokens.size() + 1 + second.size());
      tokens.emplace_back(Token::PP_blank);
      append(tokens, std::move(second));
    }
    return tokens;
  }

  static Logic::Sequence<Formula> simpl(const Formula& x) {
    // Each step simplifies one part and leaves the other as it was in x, first those of A and then
    // those of B. The lambdas hold copies of x because they run after this call has returned.
    const auto with_first = [x](First a) { return Formula{std::move(a), x.second}; };
    const auto with_second = [x](Second b) { return Formula{x.first, std::move(b)}; };
    return Logic::followed_by<Formula>(Common::stream_map(with_first, A::simpl(x.first)), [=] {
      return Common::stream_map(with_second, B::simpl(x.second));
    });
  }

  static std::size_t hash(const Formula& x) {
    return Logic::mix(A::hash(x.first), B::hash(x.second));
  }

  // A key of B can follow a key of A only where that one is matched in full.
  static void need(const Formula& x, std::string& key) {
    A::need(x.first, key);
    if constexpr (A::exact_keys) B::need(x.second, key);
  }
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    // B's offer runs inside A's emit, so each key that A emits is extended by each key of B: 2 and
    // 3 of them make 6. The test of exact_keys has to agree with the one in need, or needed and
    // offered keys would no longer line up.
    A::offer(x.first, key, [&] { A::exact_keys ? B::offer(x.second, key, emit) : emit(); });
  }

 private:
  static std::optional<Formula> both(std::optional<First> a, std::optional<Second> b) {
    if (!a || !b) return std::nullopt;
    return Formula{std::move(*a), std::move(*b)};
  }
};

}  // namespace velkaro::Pair
