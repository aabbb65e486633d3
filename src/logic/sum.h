// The disjoint union of logics. Formulas of different sides have nothing to do with each other, and
// a text that several logics could read belongs to the first of them.
//
// Make<A, B, C> is the same logic as Make<A, Make<B, C>>, without the cost of the nesting.
#pragma once

#include <tuple>
#include <variant>

#include "src/logic/logic.h"
#include "src/support/common.h"

namespace velkaro::Sum {

template <Logic::T... Logics>
using OneOf = std::variant<typename Logics::Formula...>;

template <Logic::T... Logics>
struct Make : Logic::ByEntailment<Make<Logics...>, OneOf<Logics...>> {
  using Formula = OneOf<Logics...>;

  static bool isvalue(const Formula& x) {
    return on_side(x, [&]<class S>(S) { return S::isvalue(S::of(x)); });
  }

  static std::optional<Formula> bot() {
    return first_answer([]<class S>(S) { return S::bot(); });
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
      for (auto& f : S::gen(S::of(x), S::of(y), known_here)) {
        result.push_back(S::make(std::move(f)));
      }
    });
    return result;
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    return first_answer([&]<class S>(S) { return S::parse(stream); });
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
  template <std::size_t index, class L = std::tuple_element_t<index, std::tuple<Logics...>>>
  struct Side : L {
    static const typename L::Formula& of(const OneOf<Logics...>& x) { return std::get<index>(x); }
    static constexpr auto make = [](typename L::Formula&& f) {
      return OneOf<Logics...>(std::in_place_index<index>, std::move(f));
    };
  };

  // Calls the operation with the side that x is on.
  template <std::size_t index = 0>
  static auto on_side(const Formula& x, const auto& operation) {
    if constexpr (index + 1 < sizeof...(Logics)) {
      if (x.index() != index) return on_side<index + 1>(x, operation);
    }
    return operation(Side<index>{});
  }

  // Asks the sides in turn, until one answers with a formula.
  template <std::size_t index = 0>
  static std::optional<Formula> first_answer(const auto& ask) {
    if constexpr (index == sizeof...(Logics)) {
      return std::nullopt;
    } else {
      if (auto f = ask(Side<index>{})) return Side<index>::make(std::move(*f));
      return first_answer<index + 1>(ask);
    }
  }
};

}  // namespace velkaro::Sum
