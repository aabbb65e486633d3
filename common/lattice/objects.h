// Objects in the lattice. Each change returns the updates of the rules that it fires.
#pragma once

#include <string>

#include "common/lattice/lattice.h"

namespace velkaro {

class Invalid_obj : public Error {
 public:
  explicit Invalid_obj(ObjectId o)
      : Error("Node.Make(Param)(Feat).Invalid_obj(" + std::to_string(o) + ")"), oid(o) {}
  ObjectId oid;
};

namespace Node {

// These throw Invalid_obj, and change nothing, for an object that the lattice does not hold.
const NodeList& get_obj(const Lattice& lattice, ObjectId o);
Updates move_obj(Lattice& lattice, ObjectId o, const Descr& d);
// Also frees the identifier. The object's nodes stay.
Updates remove_obj(Lattice& lattice, ObjectId o);

// Places and shows the features of d, places those that they imply, and attaches a new object.
Updates add_obj(Lattice& lattice, ObjectId o, const Descr& d);

}  // namespace Node
}  // namespace velkaro
