/*
 * Applies changes to descriptions, and saves and loads descriptions and formulas. A change is
 * split by for_each_conjunct, and apply passes its features one at a time to descr_add or
 * descr_sub, which leave the reasoning to feat_. For a formula, Boolean stores the shape and the
 * code here stores the atoms.
 */
#include "common/formula/log.h"

#include "src/support/common.h"
#include "src/support/overloaded.h"

namespace velkaro {

Formula Log::of_descr(const Descr& d) {
  if (d.empty()) return Formula::All();
  Formula all(d.front());
  for (auto x = d.begin() + 1; x != d.end(); ++x) all = Formula::And(std::move(all), Formula(*x));
  return all;
}

Descr Log::apply(Descr d, const Formula& change) const {
  for_each_conjunct(change, [&](bool positive, Formula::Part part) {
    // With "a and not b and (c or d)", a is added and b removed, while the disjunction arrives as
    // one part that is no atom and is skipped.
    if (part.connective() != Connective::Atom) return;
    if (const auto* y = std::get_if<Feature>(&part.atom())) {
      d = positive ? descr_add(d, *y) : descr_sub(d, *y);
    } else if (const auto* replacement = std::get_if<Descr>(&part.atom());
               replacement && positive) {
      // This drops what the conjuncts further left did to d; those further right still apply to
      // the replacement.
      d = *replacement;
    }
  });
  return d;
}

Log::Updated Log::update_descr(Descr d, const Formula& change) const {
  Logic::Flagged<Feature> implied;
  const auto note = [&](const auto& features) {
    implied.insert(implied.end(), features.begin(), features.end());
  };
  for_each_conjunct(change, [&](bool positive, Formula::Part part) {
    if (!positive || part.connective() != Connective::Atom) return;
    if (const auto* y = std::get_if<Feature>(&part.atom())) note(feat_.features(*y));
    if (const auto* whole = std::get_if<Descr>(&part.atom())) note(features_descr(*whole));
  });
  return {apply(std::move(d), change), std::move(implied)};
}

Descr Log::descr_add(const Descr& d, const Feature& y) const {
  Descr result;
  result.reserve(d.size() + 1);
  // First y is merged into the features already there. If no merged feature entails y, the partial
  // merges are discarded and y goes in front of the old list, so adding a and then an unrelated b
  // gives b, a.
  for (const Feature& z : d) result.push_back(feat_.add(z, y).value_or(z));
  if (entails_descr(result, y)) return result;

  result = d;
  result.insert(result.begin(), y);
  return result;
}

Descr Log::descr_sub(const Descr& d, const Feature& y) const {
  return Common::mapfilter([&](const Feature& z) { return feat_.sub(z, y); }, d);
}

void Log::save(Writer& out, const Descr& d) const {
  out.put(d.size());
  for (const Feature& x : d) feat_.save(out, x);
}

void Log::save(Writer& out, const Formula& f) const {
  f.save(out, [&](const Atom& atom) {
    // The index tells the loader which alternative follows, so the order of the types in Atom is
    // part of the saved form: 0 is Bottom, 1 a feature, 2 a description.
    out.put(atom.index());
    std::visit(Overloaded{[](Bottom) {}, [&](const Feature& x) { feat_.save(out, x); },
                          [&](const Descr& d) { save(out, d); }},
               atom);
  });
}

Descr Log::load_descr(Reader& in) const {
  Descr d;
  for (std::size_t count = in.get_count(); count > 0; --count) d.push_back(feat_.load(in));
  return d;
}

Formula Log::load_formula(Reader& in) const {
  return Formula::load(in, [&]() -> Atom {
    const std::size_t index = in.get_index(std::variant_size_v<Atom>);
    if (index == 0) return Bottom{};
    return index == 1 ? Atom(feat_.load(in)) : Atom(load_descr(in));
  });
}

}  // namespace velkaro
