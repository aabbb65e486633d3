// What a logic is. A logic is a struct of static operations on its Formula, a plain value with a
// structural order. It derives from Logic::Default and defines the operations it has more to say
// about.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/logic/sequence.h"
#include "src/sets/lset.h"
#include "src/syntax/parsing.h"

namespace velkaro::Logic {

// Formulas, each with whether it is worth showing to the user.
template <class F>
using Flagged = std::vector<std::pair<bool, F>>;

using TermNames = LSet<std::string>;

template <class F>
struct Default {
  using Formula = F;

  // Whether nothing is more specific.
  static bool isvalue(const F& /*f*/) { return false; }

  // The most general and the most specific formula, if there are any.
  static std::optional<F> top() { return std::nullopt; }
  static std::optional<F> bot() { return std::nullopt; }

  // Whether f is at least as specific as g.
  static bool entails(const F& /*f*/, const F& /*g*/) { return false; }

  // The one formula that says both, if there is one.
  static std::optional<F> conj(const F& /*f*/, const F& /*g*/) { return std::nullopt; }

  // f with g added, if g applies to it; f with g taken away, if anything remains.
  static std::optional<F> add(const F& /*f*/, const F& /*g*/) { return std::nullopt; }
  static std::optional<F> sub(const F& /*f*/, const F& /*g*/) { return std::nullopt; }

  // The formulas by which an object described by f can be found. f entails each of them.
  static Flagged<F> features(const F& /*f*/) { return {}; }

  // Declares that f implies g or, without a g, withdraws what was declared about f. Returns the
  // terms whose conditions changed.
  static TermNames axiom(const F& /*f*/, const std::optional<F>& /*g*/) { return {}; }

  // Generalisations of both f and g that add something to the known formulas.
  static std::vector<F> gen(const F& /*f*/, const F& /*g*/, const std::vector<F>& /*known*/) {
    return {};
  }

  // What is printed parses back as the same formula.
  static std::optional<F> parse(TokenStream& /*stream*/) { undefined("parse"); }
  static Tokens print(const F& /*f*/) { undefined("print"); }

  // The next simpler formulas.
  static Sequence<F> simpl(const F& /*f*/) { return sequence_of<F>({}); }

  // Negative if f lies wholly before g, positive if wholly after.
  static int compare(const F& /*f*/, const F& /*g*/) { return 0; }

  // Reads a shorthand and returns the tokens that it stands for.
  static std::optional<Tokens> parse_compact(TokenStream& /*stream*/) {
    undefined("parse_compact");
  }

  // The rest only serves speed.

  // Equal formulas have equal hashes.
  static std::size_t hash(const F& /*f*/) { return 0; }

  // Index keys, by which the lattice finds the few formulas that are worth an entailment test. The
  // law: if f entails g, then some key that f offers starts with the key that g needs.
  //
  // `need` appends its key to `key`. `offer` appends each of its keys in turn, at least one, calls
  // `emit()`, and takes it off again.
  static void need(const F& /*f*/, std::string& /*key*/) {}
  static void offer(const F& /*f*/, std::string& /*key*/, const auto& emit) { emit(); }

  // Whether the offered key of the law is even equal to the needed one.
  static constexpr bool exact_keys = false;

 private:
  [[noreturn]] static void undefined(const std::string& name) {
    throw InvalidArgument("Logic.Default." + name + ": define '" + name + "' in logics");
  }
};

template <class L>
concept T = std::derived_from<L, Default<typename L::Formula>> &&
            std::three_way_comparable<typename L::Formula, std::strong_ordering>;

// The defaults for a logic L in which entailment alone decides how two formulas combine.
template <class L, class F>
struct ByEntailment : Default<F> {
  static std::optional<F> conj(const F& f, const F& g) {
    if (L::entails(f, g)) return f;
    if (L::entails(g, f)) return g;
    return std::nullopt;
  }
  static std::optional<F> add(const F& f, const F& g) { return L::conj(f, g); }
  static std::optional<F> sub(const F& f, const F& g) {
    return L::entails(f, g) ? std::nullopt : std::optional(f);
  }
};

// Whether one of the known formulas entails f.
template <class L>
bool is_known(const typename L::Formula& f, const std::vector<typename L::Formula>& known) {
  return std::ranges::any_of(known, [&](const auto& k) { return L::entails(k, f); });
}

// A result of an argument logic, as a result of the logic built on it.
template <class Inner, class Wrap>
auto wrap(std::optional<Inner> inner, Wrap wrapped) {
  return inner ? std::optional(wrapped(std::move(*inner))) : std::nullopt;
}

template <class Inner, class Wrap, class Outer>
void append_wrapped(Flagged<Outer>& features, Flagged<Inner> inner, Wrap wrapped) {
  features.reserve(features.size() + inner.size());
  for (auto& [flag, f] : inner) features.emplace_back(flag, wrapped(std::move(f)));
}

// The formulas as a set: each once, the greatest first.
template <class F>
std::vector<F> as_set(std::vector<F> formulas) {
  const auto set = LSet<F>::of_list(std::move(formulas));
  return {set.begin(), set.end()};
}

constexpr std::size_t mix(std::size_t seed, std::size_t value) {
  return (seed ^ (seed >> 29) ^ value) * 0x9e3779b97f4a7c15U + 1;
}

// Offers the one key that `append_key` adds to `key`.
void offer_key(std::string& key, const auto& append_key, const auto& emit) {
  const std::size_t length = key.size();
  append_key();
  emit();
  key.resize(length);
}

// Puts each candidate in front of the accumulated formulas, in place of those that it entails.
template <class F, class Entails>
std::vector<F> satgen_insert(Entails entails, const std::vector<F>& candidates,
                             std::vector<F> accumulated) {
  for (const F& x : candidates) {
    std::erase_if(accumulated, [&](const F& y) { return entails(x, y); });
    accumulated.insert(accumulated.begin(), x);
  }
  return accumulated;
}

// Generates rounds of candidates until some are not entailed by any known formula, and returns
// those. `known` is called at most once.
template <class F, class Entails, class Generate, class Argument, class Known>
std::vector<F> satgen(Entails entails, Generate generate, const Argument& argument, Known known,
                      std::vector<F> accumulated) {
  std::optional<std::vector<F>> known_formulas;
  while (true) {
    const std::vector<F> candidates = generate(entails, argument, std::as_const(accumulated));
    if (candidates.empty()) return {};
    if (!known_formulas) known_formulas = known();

    std::vector<F> selected = candidates;
    std::erase_if(selected, [&](const F& x) {
      return std::ranges::any_of(*known_formulas, [&](const F& y) { return entails(y, x); });
    });
    if (!selected.empty()) return selected;
    accumulated = satgen_insert(entails, candidates, std::move(accumulated));
  }
}

}  // namespace velkaro::Logic
