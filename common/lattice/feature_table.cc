#include "common/lattice/feature_table.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "src/support/undo.h"

namespace velkaro {
namespace {

std::uint32_t short_hash(const Feature& f) { return Logic::mix(0, f.hash()) >> 32; }

}  // namespace

std::optional<NodeId> FeatureTable::find(const Feature& f) const {
  const NodeId id = slots_[position_of(f, short_hash(f))].id;
  return id == virtual_node ? std::nullopt : std::optional(id);
}

// Undone, the entry stays as if erased: the slots may have moved since, but its feature finds it.
bool FeatureTable::insert(const Feature& f, NodeId id) {
  reserve(used_ + 1);
  const std::uint32_t hash = short_hash(f);
  Slot& slot = slots_[position_of(f, hash)];
  if (slot.id != virtual_node) return false;
  Undo::on_undo([this, &f] {
    Slot& filed = slots_[position_of(f, short_hash(f))];
    if (filed.feature) filed.id = virtual_node;
  });
  Slot filed{hash, id, f};
  if (!slot.feature) ++used_;
  slot = std::move(filed);
  return true;
}

// Undone, the entry is found again by the feature it is filed under, which it keeps: what the
// same change filed afterwards may have moved it.
void FeatureTable::erase(const LatticeNode& n) {
  auto slot = slots_.begin() + static_cast<std::ptrdiff_t>(position_of(n.f, short_hash(n.f)));
  if (slot->id != n.id) slot = std::ranges::find(slots_, n.id, &Slot::id);
  if (slot == slots_.end()) return;
  Undo::on_undo([this, filed = *slot->feature, id = n.id] {
    slots_[position_of(filed, short_hash(filed))].id = id;
  });
  slot->id = virtual_node;
}

void FeatureTable::reserve(std::size_t count) {
  const std::size_t size = std::bit_ceil(count + count / 3 + 1);
  if (size <= slots_.size()) return;
  for (Slot& slot : std::exchange(slots_, std::vector<Slot>(size))) {
    if (slot.feature) slots_[position_of(*slot.feature, slot.hash)] = std::move(slot);
  }
}

std::size_t FeatureTable::position_of(const Feature& f, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (!slot.feature || (slot.hash == hash && *slot.feature == f)) return at;
  }
}

}  // namespace velkaro
