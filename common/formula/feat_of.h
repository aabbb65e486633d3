/*
 * Puts the virtual Feat interface over a logic L whose functions are static and work on L's own
 * Formula type. A call unwraps its features with of, hands the formulas to L, and boxes the
 * formulas that come back with feature. A box is const and shared, so copying a Feature copies no
 * formula.
 */
#pragma once

#include <memory>

#include "common/formula/feat.h"

namespace velkaro {

// The Feat of a logic. The logic must have a top, and all features that meet must come from it.
template <Logic::T L>
class FeatOf final : public Feat {
 public:
  std::optional<Feature> parse(TokenStream& stream) const override {
    return Logic::wrap(L::parse(stream), feature);
  }
  Tokens print(const Feature& f) const override { return L::print(of(f)); }
  bool entails(const Feature& f, const Feature& g) const override {
    return L::entails(of(f), of(g));
  }
  bool isvalue(const Feature& f) const override { return L::isvalue(of(f)); }
  const Feature& top() const override { return top_; }
  std::optional<Feature> bot() const override { return Logic::wrap(L::bot(), feature); }

  std::optional<Feature> conj(const Feature& f, const Feature& g) const override {
    return Logic::wrap(L::conj(of(f), of(g)), feature);
  }
  std::optional<Feature> add(const Feature& f, const Feature& g) const override {
    return Logic::wrap(L::add(of(f), of(g)), feature);
  }
  std::optional<Feature> sub(const Feature& f, const Feature& g) const override {
    return Logic::wrap(L::sub(of(f), of(g)), feature);
  }

  Logic::Flagged<Feature> features(const Feature& f) const override {
    Logic::Flagged<Feature> result;
    Logic::append_wrapped(result, L::features(of(f)), feature);
    return result;
  }

  Logic::TermNames axiom(const Feature& f, const std::optional<Feature>& g) const override {
    return L::axiom(of(f), g ? std::optional(of(*g)) : std::nullopt);
  }

  Features gen(const Feature& f, const Feature& g, const Features& known) const override {
    std::vector<Formula> known_formulas;
    known_formulas.reserve(known.size());
    for (const Feature& k : known) known_formulas.push_back(of(k));
    Features result;
    for (Formula& x : L::gen(of(f), of(g), known_formulas)) result.push_back(feature(std::move(x)));
    return result;
  }

  std::string need(const Feature& f) const override {
    std::string key;
    L::need(of(f), key);
    return key;
  }

  void offers(const Feature& f, const std::function<void(std::string_view)>& each) const override {
    // One buffer serves the whole enumeration, so the view that each gets is good only during that
    // call; a receiver that keeps a key must copy it.
    std::string key;
    L::offer(of(f), key, [&] { each(key); });
  }

 private:
  using Formula = typename L::Formula;

  struct Body final : Feature::Body {
    // The base is initialised before the member, so the hash is taken while f still holds its
    // formula.
    explicit Body(Formula&& f) : Feature::Body(L::hash(f)), formula(std::move(f)) {}
    // Feature's == gets here only when the hashes agree, so L::hash must give equal formulas equal
    // hashes.
    bool equals(const Feature::Body& other) const override { return formula == of(other); }
    std::strong_ordering compare(const Feature::Body& other) const override {
      return formula <=> of(other);
    }
    Formula formula;
  };

  // The cast is unchecked: the body must have been made by feature of this same instantiation.
  static const Formula& of(const Feature::Body& body) {
    return static_cast<const Body&>(body).formula;
  }
  static const Formula& of(const Feature& f) { return of(f.body()); }
  static constexpr auto feature = [](Formula&& f) {
    return Feature(std::make_shared<const Body>(std::move(f)));
  };

  // Built once, so that top() can return a reference that lives as long as this object.
  Feature top_ = feature(L::top().value());
};

}  // namespace velkaro
