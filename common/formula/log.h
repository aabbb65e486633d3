// Descriptions, and Boolean formulas over features.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/formula/boolean.h"
#include "common/formula/feat.h"

namespace velkaro {

// All that is known of an object: it has a feature only if one of these entails it.
using Descr = Features;

// No object; the objects that have a feature; the object with exactly this description.
struct Bottom {
  bool operator==(const Bottom&) const = default;
};
using Atom = std::variant<Bottom, Feature, Descr>;

using Formula = Boolean<Atom>;

class Log {
 public:
  class Invalid_update : public Error {
   public:
    Invalid_update() : Error("Log.Make(Feat).Invalid_update") {}
  };

  explicit Log(const Feat& feat) : feat_(feat) {}

  template <class T, class... Cases>
  static T fold(const Formula& f, const T& all, const T& none, Cases... not_and_or_atom) {
    return f.fold(all, none, not_and_or_atom...);
  }

  // Changing descriptions.

  // The conjunction of the features.
  static Formula of_descr(const Descr& d);
  Descr to_descr(const Formula& f) const { return apply({}, f); }

  // Reads a formula as a change, from left to right: a feature is added, a negated one is removed,
  // a description replaces d, and whatever leaves a choice does nothing.
  Descr apply(Descr d, const Formula& change) const;

  // The same, with the features that the change brings along.
  struct Updated {
    Descr descr;
    Logic::Flagged<Feature> implied;  // by what was added
  };
  Updated update_descr(Descr d, const Formula& change) const;
  Descr descr_add(const Descr& d, const Feature& y) const;
  Descr descr_sub(const Descr& d, const Feature& y) const;

  static Formula update(Formula f, Formula g) { return Formula::And(std::move(f), std::move(g)); }

  // Reasoning. entails and conj throw NotFound when they have to merge two features that no single
  // feature can stand for.

  bool entails_descr(const Descr& d, const Feature& x) const;
  bool entails(const Formula& f, const Formula& g) const;

  // The second list inserted into the first, without anything that another element entails.
  Descr weak_conj_descr(Descr d1, const Descr& d2) const;
  std::vector<Formula> weak_conj(std::vector<Formula> l1, const std::vector<Formula>& l2) const;

  static Formula not_(const Formula& f);
  Formula conj(const std::vector<Formula>& formulas) const;
  Formula simpl(const Formula& f) const;

  LSet<std::pair<bool, Feature>> features_descr(const Descr& d) const;
  Logic::Flagged<Formula> features(const Formula& f) const;

  // Syntax. A description is "*" or features separated by commas; in a formula it stands in
  // brackets.

  std::optional<Descr> parse_descr(TokenStream& stream) const;
  std::optional<Formula> parse(TokenStream& stream) const;
  // "and f", "except f", "not f", "or f" or just "f", as what it does to a current formula.
  std::optional<std::function<Formula(const Formula&)>> parse_incr(TokenStream& stream) const;

  Tokens print_descr(const Descr& d) const;
  Tokens print(const Formula& f) const;
  // For files and updates: the text always reads back with the same meaning.
  Tokens print_exactly(const Formula& f) const;

  void save(Writer& out, const Descr& d) const;
  void save(Writer& out, const Formula& f) const;
  Descr load_descr(Reader& in) const;
  Formula load_formula(Reader& in) const;

 private:
  Tokens print_atom(const Atom& atom) const;

  const Feat& feat_;
};

// Calls each(positive, part) for the conjuncts of a formula, from left to right. Negations are
// pushed inwards, through "not" and "or", as far as that gives a conjunction.
template <class Each>
void for_each_conjunct(const Formula& f, Each each) {
  std::vector<std::pair<bool, Formula::Part>> waiting = {{true, f.root()}};
  while (!waiting.empty()) {
    const auto [positive, part] = waiting.back();
    waiting.pop_back();
    if (part.connective() == Connective::Not) {
      waiting.emplace_back(!positive, part.operand());
    } else if (part.connective() == (positive ? Connective::And : Connective::Or)) {
      waiting.emplace_back(positive, part.right());
      waiting.emplace_back(positive, part.left());
    } else {
      each(positive, part);
    }
  }
}

}  // namespace velkaro
