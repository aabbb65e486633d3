// The lattice as a whole, together with the two process-wide states that belong to it: the
// allocator of object identifiers and the term table.
#pragma once

#include <memory>

#include "common/lattice/lattice.h"
#include "src/logic/term.h"

namespace velkaro::Node {

// A lattice that is not in force yet, and can be dropped without a trace.
struct State {
  // What of it belongs to the process, made ready so that putting it in force cannot fail.
  struct ProcessWide {
    Oid::Allocator allocator;
    Term::Table terms;
    void put_in_force() && noexcept;
  };

  // Owns the lattice given, with an allocator and a term table as new. A constructor, not a braced
  // list: when the lattice's allocation throws inside one, GCC 12 destroys the allocator made from
  // `{}` twice.
  explicit State(std::unique_ptr<Lattice> lattice) : lattice(std::move(lattice)) {}

  ProcessWide process;
  std::unique_ptr<Lattice> lattice;

  // Makes the allocator and the term table the process's own, and hands over the lattice.
  std::unique_ptr<Lattice> install() && noexcept;
};

// An empty lattice.
State init(const Feat& feat);

void save(const Lattice& lattice, Writer& out);
State load(const Feat& feat, Reader& in);

// A proposition is saved with the identifiers of its nodes.
void save_prop(const Lattice& lattice, const Prop& p, Writer& out);
Prop load_prop(const Lattice& lattice, Reader& in);

}  // namespace velkaro::Node
