// A logic with one more formula, the absent value, which every formula entails.
#pragma once

#include <optional>

#include "src/logic/logic.h"
#include "src/support/common.h"

namespace velkaro::Opt {

struct Param {
  // How the absent value is written. It may be with no tokens at all.
  Tokens none;
};

// Not a bare std::optional, which in the signatures below means "there is no such formula".
template <class F>
struct Maybe {
  std::optional<F> value;
  auto operator<=>(const Maybe&) const = default;
};

// The absent value acts as the top of the logic, while questions about two present formulas go to
// L. Make can therefore stand wherever a Logic::T is expected, as a part of a pair for instance.
template <const Param& param, Logic::T L>
struct Make : Logic::Default<Maybe<typename L::Formula>> {
  using Inner = typename L::Formula;
  using Formula = Maybe<Inner>;

  // The absent value is not a value, even though it is a formula.
  static bool isvalue(const Formula& x) { return x.value && L::isvalue(*x.value); }
  static std::optional<Formula> top() { return Formula{}; }
  static std::optional<Formula> bot() { return Logic::wrap(L::bot(), present); }

  static bool entails(const Formula& x, const Formula& y) {
    // An absent y is entailed by whatever x is, absent included. An absent x entails no present y.
    return !y.value || (x.value && L::entails(*x.value, *y.value));
  }

  static std::optional<Formula> conj(const Formula& x, const Formula& y) {
    // The absent value is neutral: the other operand comes back unchanged, and two absent ones
    // give y, itself absent.
    if (!x.value || !y.value) return x.value ? x : y;
    return Logic::wrap(L::conj(*x.value, *y.value), present);
  }

  static std::optional<Formula> add(const Formula& x, const Formula& y) { return conj(x, y); }

  static std::optional<Formula> sub(const Formula& x, const Formula& y) {
    // No formula at all is the answer here, which is not the same as the absent formula. An absent
    // x with a present y has nothing to take away and stays as it is.
    if (!y.value) return std::nullopt;
    return x.value ? Logic::wrap(L::sub(*x.value, *y.value), present) : x;
  }

  static Logic::Flagged<Formula> features(const Formula& x) {
    Logic::Flagged<Formula> result;
    result.emplace_back(true, Formula{});
    if (x.value) Logic::append_wrapped(result, L::features(*x.value), present);
    return result;
  }

  // To say that x implies the absent value is to withdraw its axioms.
  static Logic::TermNames axiom(const Formula& x, const std::optional<Formula>& y) {
    if (!x.value) return {};
    // L sees no difference between a missing y and an absent one: both reach it as nullopt.
    return L::axiom(*x.value, y ? y->value : std::nullopt);
  }

  static std::vector<Formula> gen(const Formula& x, const Formula& y,
                                  const std::vector<Formula>& known) {
    // Once one side is absent, the absent value is the only formula that both entail.
    if (!x.value || !y.value) return {Formula{}};
    const auto known_present = Common::mapfilter([](const Formula& k) { return k.value; }, known);
    std::vector<Formula> result;
    for (Inner& f : L::gen(*x.value, *y.value, known_present)) {
      result.push_back(present(std::move(f)));
    }
    return Logic::as_set(std::move(result));
  }

  static std::optional<Formula> parse(TokenStream& stream) {
    // L goes first, because an absent value written with no tokens could otherwise match ahead of
    // any formula of L.
    if (std::optional<Inner> f = L::parse(stream)) return present(std::move(*f));
    return Syntax::parse_tokens(param.none, stream) ? top() : std::nullopt;
  }

  static Tokens print(const Formula& x) { return x.value ? L::print(*x.value) : param.none; }

  static Logic::Sequence<Formula> simpl(const Formula& x) {
    if (!x.value) return Logic::sequence_of<Formula>({});
    // Dropping the formula altogether comes first, and L is asked for its own simplifications only
    // once that has been used up. The lambda copies x because the sequence outlives this call.
    return Logic::followed_by(Logic::sequence_of<Formula>({Formula{}}),
                              [x] { return Common::stream_map(present, L::simpl(*x.value)); });
  }

  static std::size_t hash(const Formula& x) { return x.value ? L::hash(*x.value) : 0; }
  static void need(const Formula& x, std::string& key) {
    if (x.value) L::need(*x.value, key);
  }
  static void offer(const Formula& x, std::string& key, const auto& emit) {
    // An absent x adds nothing to the key but still has to call emit, or it would be offered under
    // no key.
    x.value ? L::offer(*x.value, key, emit) : emit();
  }

 private:
  static constexpr auto present = [](Inner&& f) { return Formula{std::move(f)}; };
};

}  // namespace velkaro::Opt
