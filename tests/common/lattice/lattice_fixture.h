#pragma once

#include <gmock/gmock.h>

#include "common/lattice/axioms.h"
#include "common/lattice/objects.h"
#include "common/lattice/persistence.h"
#include "common/lattice/placement.h"
#include "src/support/text.h"
#include "tests/support/errors.h"
#include "tests/support/real_logic.h"

namespace velkaro {

// An empty lattice over the real logic, spoken to in text.
class LatticeFixture : public testing::Test {
 protected:
  NodeId id(const std::string& text) { return Node::of_formula(lattice, feature(text)); }
  LatticeNode& node(const std::string& text) { return lattice[id(text)]; }
  Prop leaf(const std::string& text, Leaf::Kind kind = Leaf::below) {
    return Prop({kind, lattice.ref(id(text))});
  }

  ObjectId add(const std::string& description) {
    const ObjectId o = Oid::alloc();
    Node::add_obj(lattice, o, descr(description));
    return o;
  }

  void axiom(const std::string& f, const std::string& g) {
    Node::axiom(lattice, feature(f), feature(g));
  }

  // The features of some nodes, separated by ", ".
  std::string names(const auto& ids) const {
    Texts texts;
    for (const NodeId n : ids) texts.push_back(text_of(lattice[n].f));
    return join(texts, ", ");
  }

  // Places these nodes, in alphabetical order:
  //
  //       ?
  //       A
  //     B   C
  //       D   E      E is below C, and D below both
  //       F
  void place_diamond() {
    for (const char* term : {"A", "B", "C", "D", "E", "F"}) id(term);
    for (const std::string link : {"BA", "CA", "DB", "DC", "EC", "FD"}) {
      axiom(link.substr(0, 1), link.substr(1));
    }
  }

  const std::unique_ptr<Lattice> owned_lattice = Node::init(Gneb::feat()).install();
  Lattice& lattice = *owned_lattice;
};

}  // namespace velkaro
