#pragma once

#include <memory>
#include <vector>

#include "common/contract/shared_instances.h"
#include "common/contract/source.h"
#include "common/lattice/lattice.h"

namespace velkaro {

// The axioms as they were declared, which is what the text file has to say again.
class AxiomList {
 public:
  struct Axiom {
    Feature premise;
    Feature conclusion;
    std::shared_ptr<Source> origin;  // null for the user
  };

  // Declares an axiom, unless it would make its two features equivalent, and shows both.
  void add(Lattice& lattice, const Axiom& axiom);

  // The user's axioms, the newest first, without those that follow from the others. Declared in any
  // order, they give the same entailment again.
  std::vector<Axiom> essential(const Feat& feat) const;

  void save(const Feat& feat, Writer& out, SharedInstances<Source>& sources) const;
  static AxiomList load(const Feat& feat, Reader& in, SharedInstances<Source>& sources);

 private:
  void declare(Lattice& lattice, const Axiom& axiom);

  std::vector<Axiom> axioms_;  // the newest first
};

}  // namespace velkaro
