// The logic of attributes: plain names such as author, and terms such as Person, which the user
// orders by axioms. The axioms live in the term table, which all instances share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/logic/logic.h"

namespace velkaro::Attr {

struct Formula {
  bool is_term;
  std::string name;
  auto operator<=>(const Formula&) const = default;
};

struct Param {
  // The names that an instance reads; none means any. Every instance reads every term.
  std::span<const std::string_view> names;
};

// All that does not depend on the instance.
struct Base : Logic::ByEntailment<Base, Formula> {
  static bool isvalue(const Formula& f) { return !f.is_term; }
  static bool entails(const Formula& f, const Formula& g);
  static std::optional<Formula> add(const Formula& /*f*/, const Formula& g) { return g; }
  static Logic::Flagged<Formula> features(const Formula& f);

  // Only axioms between terms have an effect. One that would close a cycle is refused: two distinct
  // terms are never equivalent.
  static Logic::TermNames axiom(const Formula& f, const std::optional<Formula>& g);

  static std::vector<Formula> gen(const Formula& f, const Formula& g,
                                  const std::vector<Formula>& known);
  static Tokens print(const Formula& f);

  // Reads a string, and gives a name or a term for each of its letters.
  static std::optional<Tokens> parse_compact(TokenStream& stream);

  static std::size_t hash(const Formula& f) { return std::hash<std::string>()(f.name); }
  static void need(const Formula& f, std::string& key) { (key += f.name) += '\0'; }
  static void offer(const Formula& f, std::string& key, const auto& emit) {
    Logic::offer_key(key, [&] { need(f, key); }, emit);
    if (!f.is_term) return;
    for (const auto& [flag, g] : features(f)) {
      if (g != f) Logic::offer_key(key, [&key, &above = g] { need(above, key); }, emit);
    }
  }
  static constexpr bool exact_keys = true;
};

std::optional<Formula> parse(const Param& param, TokenStream& stream);

template <const Param& param>
struct Make : Base {
  static std::optional<Formula> parse(TokenStream& stream) { return Attr::parse(param, stream); }
};

}  // namespace velkaro::Attr
