// Changes to the parts of nodes that are undone if the change they belong to fails (see Undo).
//
// Each reverse puts an element back into room that the change left, so none allocates. They
// hold pointers into the nodes, which never move.
#pragma once

#include <memory>
#include <utility>

#include "common/lattice/lattice.h"
#include "src/support/undo.h"

namespace velkaro::Node {

inline void link_add(NodeSet& set, NodeId id) {
  if (set.mem(id)) return;
  Undo::on_undo([&set, id] { set.remove(id); });
  set.add(id);
}

inline void link_remove(NodeSet& set, NodeId id) {
  if (!set.mem(id)) return;
  Undo::on_undo([&set, id] { set.add(id); });
  set.remove(id);
}

inline void link_remove_all(NodeSet& set, const NodeSet& gone) {
  if (Undo::recording()) {
    for (const NodeId id : gone) {
      if (set.mem(id)) Undo::on_undo([&set, id] { set.add(id); });
    }
  }
  set.remove_all(gone);
}

inline void ext_add(Ext& ext, ObjectId o) {
  // Nearly always the newest object, which no extent can hold yet.
  const bool newest = ext.is_empty() || o > ext.runs().back().high;
  if (!newest && ext.mem(o)) return;
  Undo::on_undo([&ext, o] { ext.remove(o); });
  ext.add(o);
}

inline void ext_remove(Ext& ext, ObjectId o) {
  if (!ext.mem(o)) return;
  Undo::on_undo([&ext, o] { ext.add(o); });
  ext.remove(o);
}

// A plain value that is changed by assignment.
template <class T>
void set_value(T& where, T value) {
  Undo::on_undo([&where, old = where] { where = old; });
  where = value;
}

// The nodes of each term are only a cache, which an undo empties to be filled in again.
inline void forget_term_nodes_on_undo(Lattice& lattice) {
  Undo::on_undo([&lattice] {
    lattice.term_nodes.clear();
    lattice.next_for_term_nodes = top_node;
  });
}

}  // namespace velkaro::Node
