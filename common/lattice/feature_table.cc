#include "common/lattice/feature_table.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace velkaro {
namespace {

std::uint32_t short_hash(const Feature& f) { return Logic::mix(0, f.hash()) >> 32; }

}  // namespace

std::optional<NodeId> FeatureTable::find(const Feature& f) const {
  const NodeId id = slots_[position_of(f, short_hash(f))].id;
  return id == virtual_node ? std::nullopt : std::optional(id);
}

bool FeatureTable::insert(const Feature& f, NodeId id) {
  reserve(used_ + 1);
  const std::uint32_t hash = short_hash(f);
  Slot& slot = slots_[position_of(f, hash)];
  if (slot.id != virtual_node) return false;
  if (!slot.feature) ++used_;
  slot = {hash, id, f};
  return true;
}

void FeatureTable::erase(const LatticeNode& n) {
  auto slot = slots_.begin() + static_cast<std::ptrdiff_t>(position_of(n.f, short_hash(n.f)));
  if (slot->id != n.id) slot = std::ranges::find(slots_, n.id, &Slot::id);
  if (slot != slots_.end()) slot->id = virtual_node;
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
