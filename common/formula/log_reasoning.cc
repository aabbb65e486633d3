/*
 * Decides whether one formula implies another, and merges and simplifies formulas. entails sets up
 * a single branch and calls prove until no branch is left or one fails; prove takes a branch's
 * formulas apart, leaves split-off branches in the shared vector, and has closed_by judge the
 * atoms. Branches and formulas wait in vectors, not on the call stack, because formulas can be
 * very deep. conj merges the plain atoms into one and leaves the constants to simpl.
 */
#include <algorithm>

#include "common/formula/log.h"

namespace velkaro {
namespace {

bool is_bottom(const Atom& a) { return std::holds_alternative<Bottom>(a); }

// Reasoning on atoms.
class Atoms {
 public:
  Atoms(const Log& log, const Feat& feat) : log_(log), feat_(feat) {}

  Atom top() const { return feat_.top(); }

  bool entails(const Atom& a, const Atom& b) const {
    // No object satisfies Bottom, so it entails whatever b is. The std::get of a description
    // further down relies on Bottom being gone by then.
    if (is_bottom(a)) return true;
    const auto* y = std::get_if<Feature>(&b);
    if (y == nullptr) return false;
    const auto* x = std::get_if<Feature>(&a);
    return x != nullptr ? feat_.entails(*x, *y) : log_.entails_descr(std::get<Descr>(a), *y);
  }

  // A description is complete, so it has no object in common with what it does not entail.
  Atom both(const Atom& a, const Atom& b) const {
    if (is_bottom(a) || is_bottom(b)) return Bottom{};
    if (std::holds_alternative<Descr>(a)) return entails(a, b) ? a : Bottom{};
    if (std::holds_alternative<Descr>(b)) return entails(b, a) ? b : Bottom{};
    // A hypothesis has room for one atom only, so two features without a common one cannot be kept
    // side by side, and the exception goes up to the caller of entails or conj.
    if (auto x = feat_.conj(std::get<Feature>(a), std::get<Feature>(b))) return std::move(*x);
    throw NotFound("Log: no single feature stands for the conjunction");
  }

 private:
  const Log& log_;
  const Feat& feat_;
};

// One branch of a proof. It claims that the hypothesis implies one of the goals or of the formulas.
struct Sequent {
  // All that the branch has assumed, merged into one atom; it starts as the top.
  Atom hypothesis;
  // Atoms of which one has to follow from the hypothesis. They point into the formulas given to
  // entails.
  std::vector<const Atom*> goals;
  std::vector<std::pair<bool, Formula::Part>> formulas;  // each as is or negated; the next one last
};

// Whether taking in one more atom proves the sequent.
bool closed_by(const Atoms& atoms, Sequent& s, bool positive, const Atom& x) {
  if (positive) {
    s.goals.push_back(&x);
    return atoms.entails(s.hypothesis, x) || atoms.entails(atoms.top(), x);
  }
  // A negated atom among the alternatives amounts to an assumption, so it strengthens the
  // hypothesis. Goals that did not follow before may follow now, which is why they are all tried
  // again.
  s.hypothesis = atoms.both(x, s.hypothesis);
  return is_bottom(s.hypothesis) || std::ranges::any_of(s.goals, [&](const Atom* goal) {
           return atoms.entails(s.hypothesis, *goal);
         });
}

// Proves one branch. Those that split off from it are left in `branches`.
bool prove(const Atoms& atoms, Sequent s, std::vector<Sequent>& branches) {
  while (!s.formulas.empty()) {
    const auto [positive, f] = s.formulas.back();
    s.formulas.pop_back();
    switch (f.connective()) {
      case Connective::All:
      case Connective::None:
        // A constant that comes out true proves the branch; one that comes out false is no help
        // and is dropped.
        if (positive == (f.connective() == Connective::All)) return true;
        break;
      case Connective::Not:
        s.formulas.emplace_back(!positive, f.operand());
        break;
      case Connective::And:
      case Connective::Or: {
        // A conjunction, or a negated disjunction, needs a proof of each side. The copy is made
        // before the left side is added, so each branch gets one side and the same hypothesis and
        // goals. To show that "a or b" implies a, one branch assumes a and closes, while the other
        // assumes b and fails unless b entails a.
        const bool needs_both = positive == (f.connective() == Connective::And);
        (needs_both ? branches.emplace_back(s) : s).formulas.emplace_back(positive, f.right());
        s.formulas.emplace_back(positive, f.left());
        break;
      }
      case Connective::Atom:
        if (closed_by(atoms, s, positive, f.atom())) return true;
        break;
    }
  }
  return false;
}

template <class T, class Entails>
std::vector<T> insert_most_specific(std::vector<T> list, const std::vector<T>& more,
                                    Entails entails) {
  // An element that x entails gives way to x, and x is left out if an element entails it. If x
  // entails a but is unrelated to c, the list a, c becomes c, x. Of two that entail each other the
  // later one stays, since x is tested first.
  for (const T& x : more) {
    auto y = list.begin();
    while (y != list.end()) {
      if (entails(x, *y)) {
        y = list.erase(y);
      } else if (entails(*y, x)) {
        break;
      } else {
        ++y;
      }
    }
    // The search stops short of the end only at an element that entails x.
    if (y == list.end()) list.push_back(x);
  }
  return list;
}

}  // namespace

bool Log::entails_descr(const Descr& d, const Feature& x) const {
  return std::ranges::any_of(d, [&](const Feature& y) { return feat_.entails(y, x); });
}

bool Log::entails(const Formula& f, const Formula& g) const {
  const Atoms atoms(*this, feat_);
  // Two atoms can be compared directly, without merging anything into a hypothesis.
  if (f.is(Connective::Atom) && g.is(Connective::Atom)) {
    return atoms.entails(f.root().atom(), g.root().atom());
  }
  // f implies g when "g or not f" holds, so the proof starts with g as it is and f negated. f
  // comes last to be taken first: its atoms are in the hypothesis before g's are tested.
  std::vector<std::pair<bool, Formula::Part>> formulas = {{true, g.root()}, {false, f.root()}};
  std::vector<Sequent> branches;
  branches.push_back({atoms.top(), {}, std::move(formulas)});
  while (!branches.empty()) {
    // Moved out before the call, because prove may append to the vector and so relocate its
    // elements.
    Sequent next = std::move(branches.back());
    branches.pop_back();
    if (!prove(atoms, std::move(next), branches)) return false;
  }
  return true;
}

Descr Log::weak_conj_descr(Descr d1, const Descr& d2) const {
  return insert_most_specific(std::move(d1), d2, [this](const Feature& x, const Feature& y) {
    return feat_.entails(x, y);
  });
}

std::vector<Formula> Log::weak_conj(std::vector<Formula> l1, const std::vector<Formula>& l2) const {
  return insert_most_specific(std::move(l1), l2,
                              [this](const Formula& f, const Formula& g) { return entails(f, g); });
}

Formula Log::not_(const Formula& f) {
  if (f.is(Connective::All)) return Formula::None();
  if (f.is(Connective::None)) return Formula::All();
  return f.is(Connective::Not) ? f.root().operand().copy() : Formula::Not(f);
}

Formula Log::conj(const std::vector<Formula>& formulas) const {
  // These point into the caller's formulas, which stay unchanged throughout; the other conjuncts
  // are copied.
  std::vector<const Atom*> positive_atoms;
  std::vector<Formula> others;
  for (const Formula& f : formulas) {
    for_each_conjunct(f, [&](bool positive, Formula::Part part) {
      if (positive && part.connective() == Connective::Atom) {
        positive_atoms.push_back(&part.atom());
      } else {
        others.push_back(positive ? part.copy() : Formula::Not(part.copy()));
      }
    });
  }
  // Later conjuncts come first in the result: a, "not b", c and "d or e" give the merger of c and
  // a, then "d or e", then "not b".
  std::ranges::reverse(positive_atoms);
  std::ranges::reverse(others);

  const Atoms atoms(*this, feat_);
  // Starting from the top covers the case without plain atoms; simpl then turns a remaining top
  // into All, so an empty list gives All.
  Atom merged = atoms.top();
  for (const Atom* atom : positive_atoms) merged = atoms.both(merged, *atom);
  Formula result(std::move(merged));
  for (Formula& other : others) result = Formula::And(std::move(result), std::move(other));
  return simpl(result);
}

Formula Log::simpl(const Formula& f) const {
  // A constant either drops out of a connective or decides it.
  const auto connect = [](Connective neutral, Connective decisive, auto join) {
    return [=](Formula a, Formula b) {
      if (a.is(decisive) || b.is(neutral)) return a;
      if (b.is(decisive) || a.is(neutral)) return b;
      return join(std::move(a), std::move(b));
    };
  };
  const auto negate = [](Formula a) {
    return a.is(Connective::All) || a.is(Connective::None) ? not_(a) : Formula::Not(std::move(a));
  };
  // Atoms turn into constants before the connectives above them are joined, so one pass is enough:
  // in "not (top or x)" the top becomes All, the disjunction All and the negation None.
  const auto atom = [this](const Atom& a) {
    if (is_bottom(a)) return Formula::None();
    return a == Atom(feat_.top()) ? Formula::All() : Formula(a);
  };
  return fold(f, Formula::All(), Formula::None(), negate,
              connect(Connective::All, Connective::None, Formula::And),
              connect(Connective::None, Connective::All, Formula::Or), atom);
}

LSet<std::pair<bool, Feature>> Log::features_descr(const Descr& d) const {
  Logic::Flagged<Feature> all;
  for (const Feature& x : d) std::ranges::move(feat_.features(x), std::back_inserter(all));
  return LSet<std::pair<bool, Feature>>::of_list(std::move(all));
}

Logic::Flagged<Formula> Log::features(const Formula& f) const {
  Logic::Flagged<Formula> result;
  // A compound formula yields an empty list, and so does Bottom, which matches neither case below.
  if (!f.is(Connective::Atom)) return result;
  const auto take = [&](const auto& features) {
    for (const auto& [flag, y] : features) result.emplace_back(flag, Formula(y));
  };
  if (const auto* x = std::get_if<Feature>(&f.root().atom())) take(feat_.features(*x));
  if (const auto* d = std::get_if<Descr>(&f.root().atom())) take(features_descr(*d));
  return result;
}

}  // namespace velkaro
