#include "common/context/axiom_list.h"

#include "common/lattice/axioms.h"
#include "common/lattice/placement.h"
#include "common/lattice/views.h"
#include "src/support/undo.h"

namespace velkaro {
namespace {

using Axiom = AxiomList::Axiom;

// The logic may ignore an axiom, or withdraw it for a later one.
bool in_force(const Feat& feat, const Axiom& a) { return feat.entails(a.premise, a.conclusion); }

// Whether b lies on a way from a's premise to a's conclusion.
bool spans(const Feat& feat, const Axiom& a, const Axiom& b) {
  return feat.entails(a.premise, b.premise) && feat.entails(b.conclusion, a.conclusion);
}

}  // namespace

void AxiomList::add(Lattice& lattice, const Axiom& axiom) {
  if (!lattice.feat.entails(axiom.conclusion, axiom.premise)) declare(lattice, axiom);
  Node::add_features(lattice, Node::of_formula(lattice, axiom.premise));
  Node::add_features(lattice, Node::of_formula(lattice, axiom.conclusion));
}

// A new axiom supersedes those that it loosens or sharpens. But one that stays in force stays on
// the list, superseded or not: it may be all that is left once others are withdrawn.
void AxiomList::declare(Lattice& lattice, const Axiom& axiom) {
  const Feat& feat = lattice.feat;
  const bool loosens = in_force(feat, axiom);
  std::vector<bool> goes_unless_in_force;
  goes_unless_in_force.reserve(axioms_.size());
  for (const Axiom& old : axioms_) {
    goes_unless_in_force.push_back((loosens ? spans(feat, axiom, old) : spans(feat, old, axiom)) ||
                                   in_force(feat, old));
  }

  Node::axiom(lattice, axiom.premise, axiom.conclusion);

  std::vector<Axiom> kept = {axiom};
  for (std::size_t i = 0; i < axioms_.size(); ++i) {
    const Axiom& old = axioms_[i];
    const bool repeated = spans(feat, old, axiom) && spans(feat, axiom, old);
    const bool goes = repeated || (goes_unless_in_force[i] && !in_force(feat, old));
    if (old.origin || !goes) kept.push_back(old);
  }
  Undo::replace(axioms_, std::move(kept));
}

std::vector<Axiom> AxiomList::essential(const Feat& feat) const {
  std::vector<const Axiom*> working;
  for (const Axiom& a : axioms_) {
    if (!a.origin && in_force(feat, a)) working.push_back(&a);
  }
  const auto follows_from_others = [&](const Axiom& a) {
    return in_force(feat, a) && std::ranges::any_of(working, [&](const Axiom* b) {
             return spans(feat, a, *b) && !spans(feat, *b, a);
           });
  };
  std::vector<Axiom> result;
  std::ranges::copy_if(axioms_, std::back_inserter(result),
                       [&](const Axiom& a) { return !a.origin && !follows_from_others(a); });
  return result;
}

void AxiomList::save(const Feat& feat, Writer& out, SharedInstances<Source>& sources) const {
  out.put(axioms_.size());
  for (const Axiom& a : axioms_) {
    feat.save(out, a.premise);
    feat.save(out, a.conclusion);
    sources.save(out, a.origin);
  }
}

AxiomList AxiomList::load(const Feat& feat, Reader& in, SharedInstances<Source>& sources) {
  AxiomList list;
  for (std::size_t count = in.get_count(); count > 0; --count) {
    Feature premise = feat.load(in);
    Feature conclusion = feat.load(in);
    std::shared_ptr<Source> origin = sources.load(in);
    list.axioms_.push_back({std::move(premise), std::move(conclusion), std::move(origin)});
  }
  return list;
}

}  // namespace velkaro
