// The disjoint union of two logics. Formulas of different sides have nothing to do with each other,
// and a text that both logics could read belongs to the left one.
#pragma once

#include <variant>

#include "src/logic/logic.h"
#include "src/support/common.h"

namespace velkaro::Sum {

template <Logic::T A, Logic::T B>
using Either = std::variant<typename A::Formula, typename B::Formula>;

template <Logic::T A, Logic::T B>
struct Make : Logic::ByEntailment<Make<A, B>, Either<A, B>> {
  using Formula = Either<A, B>;

  static bool isvalue(const Formula& x) {
    return on_side(x, [&]<class S>(S) { return S::isvalue(S::of(x)); });
  }

  static std::optional<Formula> bot() {
    if (auto left = Logic::wrap(A::bot(), Left::make)) return left;
    return Logic::wrap(B::bot(), Right::make);
  }

  static bool entails(const Formula& x, const Formula& y) {
    return x.index() == y.index() &&
           on_side(x, [&]<class S>(S) { return S::entails(S::of(x), S::of(y)); });
  }

  static std::optional<Formula> conj(const Formula& x, const Formula& y) {
    if (x.index() != y.index()) return std::nullopt;
    return on_side(x,
                   [&]<class S>(S) { return Logic::wrap(S::conj(S::of(x), S::of(y)), S::make); });
  }

  static Logic::Flagged<Formula> features(const Formula& x) {
    Logic::Flagged<Formula> result;
    on_side(x, [&]<class S>(S) { Logic::append_wrapped(result, S::features(S::of(x)), S::make); });
    return result;
  }

  static Logic::TermNames axiom(const Formula& x, const std::optional<Formula>& y) {
    if (y && y->index() != x.index()) return {};
    return on_side(x, [&]<class S>(S) {
      return S::axiom(S::of(x), y ? std::optional(S::of(*y)) : std::nullopt);
    });
  }

  static std::vector<Formula> gen(const Formula& x, const Formula& y,
                                  const std::vector<Formula>& known) {
    std::vector<Formula> result;
    if (x.index() != y.index()) return result;
    on_side(x, [&]<class S>(S) {
      std::vector<typename S::Formula> known_here;
      for (const Formula& k : known) {
        if (k.index() == x.index()) known_here.push_back(S::of(k));
      }
      for (auto& f : S::gen(S::of(x), S::of(y), known_here))
        result.push_back(S::make(std::move(f)));
    });
    return result;
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    if (auto left = A::parse(stream)) return Left::make(std::move(*left));
    return Logic::wrap(B::parse(stream), Right::make);
  }

  static Tokens print(const Formula& x) {
    return on_side(x, [&]<class S>(S) { return S::print(S::of(x)); });
  }

  static Logic::Sequence<Formula> simpl(const Formula& x) {
    return on_side(x, [&]<class S>(S) -> Logic::Sequence<Formula> {
      return Common::stream_map(S::make, S::simpl(S::of(x)));
    });
  }

  static std::size_t hash(const Formula& x) {
    return x.index() + on_side(x, [&]<class S>(S) { return S::hash(S::of(x)); });
  }
  static void need(const Formula& x, std::string& key) {
    on_side(x, [&]<class S>(S) { S::need(S::of(x), key); });
  }
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    on_side(x, [&]<class S>(S) { S::offer(S::of(x), key, emit); });
  }

 private:
  // The logic of one side, with the way into and out of the sum.
  template <std::size_t index, class L>
  struct Side : L {
    static const typename L::Formula& of(const Either<A, B>& x) { return std::get<index>(x); }
    static constexpr auto make = [](typename L::Formula&& f) {
      return Either<A, B>(std::in_place_index<index>, std::move(f));
    };
  };
  using Left = Side<0, A>;
  using Right = Side<1, B>;

  // Calls the operation with the side that x is on.
  static auto on_side(const Formula& x, const auto& operation) {
    return x.index() == 0 ? operation(Left{}) : operation(Right{});
  }
};

}  // namespace velkaro::Sum
