#include "common/contract/oid.h"

#include "src/support/undo.h"

namespace velkaro::Oid {
namespace {

Allocator allocator;

}  // namespace

Allocator::Allocator(const State& state)
    : counter_(state.counter), free_stack_(state.free_list.rbegin(), state.free_list.rend()) {
  is_free_.resize(static_cast<std::size_t>(state.counter) + 1);
  for (const ObjectId o : state.free_list) is_free_.at(o) = true;
}

// Taking an identifier and giving it back are undone without allocating: the stack keeps its
// capacity, and a flag for each identifier stands in for a set of the free ones.
ObjectId Allocator::alloc() {
  if (free_stack_.empty()) {
    if (counter_ == max) throw Exausted();
    // Flags past the counter are all false, so one that is left over does no harm.
    if (is_free_.size() <= static_cast<std::size_t>(counter_) + 1) {
      is_free_.resize(static_cast<std::size_t>(counter_) + 2);
    }
    Undo::on_undo([this] { --counter_; });
    return ++counter_;
  }
  const ObjectId o = free_stack_.back();
  Undo::on_undo([this, o] {
    free_stack_.push_back(o);
    is_free_[o] = true;
  });
  free_stack_.pop_back();
  is_free_[o] = false;
  return o;
}

bool Allocator::valid(ObjectId o) const { return o > 0 && o <= counter_ && !is_free_[o]; }

void Allocator::free(ObjectId o) {
  require(valid(o), "common/oid", 34);
  Undo::make_room(free_stack_);
  Undo::on_undo([this, o] {
    free_stack_.pop_back();
    is_free_[o] = false;
  });
  free_stack_.push_back(o);
  is_free_[o] = true;
}

State Allocator::save() const { return {counter_, {free_stack_.rbegin(), free_stack_.rend()}}; }

ObjectId alloc() { return allocator.alloc(); }
bool valid(ObjectId o) { return allocator.valid(o); }
void free(ObjectId o) { allocator.free(o); }
ObjectId counter() { return allocator.counter(); }

void init() { allocator = {}; }
State save() { return allocator.save(); }
Allocator prepare(const State& state) { return Allocator(state); }
void put_in_force(Allocator&& prepared) noexcept { allocator = std::move(prepared); }
void load(const State& state) { put_in_force(prepare(state)); }

}  // namespace velkaro::Oid
