#pragma once

#include <memory>
#include <optional>
#include <unordered_map>

#include "common/contract/shared_instances.h"
#include "common/contract/source.h"
#include "common/lattice/persistence.h"

namespace velkaro {

// The object table: where each object comes from, and what the user has said about it.
//
// A description has an intrinsic part, which the source reports, and an extrinsic part, which is
// kept here. The lattice holds both, in that order. Each change returns the updates of the rules it
// fires. Asking about an object that is not in the table throws, and changes nothing.
class Object {
 public:
  struct Entry {
    std::optional<SourceRef> source;
    Descr extr;
  };

  // A table that is not in force yet.
  struct State {
    Node::State lattice;
    std::unordered_map<ObjectId, Entry> entries;
  };

  static State init(const Feat& feat) { return {Node::init(feat), {}}; }
  static State load(const Feat& feat, Reader& in, SharedInstances<Source>& sources);
  void save(Writer& out, SharedInstances<Source>& sources) const;

  // Takes over the lattice and the entries. The allocator and the term table that came with them
  // are left to the caller, to put in force once nothing else can fail.
  explicit Object(State state);

  Lattice& lattice() { return *lattice_; }
  const Lattice& lattice() const { return *lattice_; }

  bool holds(ObjectId o) const { return entries_.contains(o); }
  const std::optional<SourceRef>& get_source_ref(ObjectId o) const;
  Tokens get_content(ObjectId o) const;
  const Descr& get_extr(ObjectId o) const { return entry(o).extr; }
  Descr get_descr(ObjectId o) const;
  Descr make_descr(ObjectId o, Descr intrinsic) const;

  // The identifier has been allocated, and is not in the table yet.
  Updates make(std::optional<SourceRef> source, ObjectId o, Descr intrinsic, Descr extrinsic);

  // The source says something new.
  Updates update(ObjectId o, Descr intrinsic);

  // Applies a change to what the source says, if the source allows that, or to what the user says.
  Updates move_intr(ObjectId o, const Formula& change);
  Updates move(ObjectId o, const Formula& change);

  Updates remove(ObjectId o);

 private:
  const Entry& entry(ObjectId o) const;
  std::optional<Descr> update_intr(const SourceRef& part, const Formula& change) const;
  std::optional<Descr> ask_source(const SourceRef& part, bool add, const Feature& f) const;

  std::unique_ptr<Lattice> lattice_;
  std::unordered_map<ObjectId, Entry> entries_;
};

}  // namespace velkaro
