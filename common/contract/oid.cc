#include "common/contract/oid.h"

#include "src/support/undo.h"

namespace velkaro::Oid {
namespace {

// Taking an identifier and giving it back are undone without allocating: the stack keeps its
// capacity, and a flag for each identifier stands in for a set of the free ones.
Allocator allocator;

}  // namespace

ObjectId alloc() {
  if (allocator.free_stack.empty()) {
    if (allocator.counter == max) throw Exausted();
    // Flags past the counter are all false, so one that is left over does no harm.
    if (allocator.is_free.size() <= static_cast<std::size_t>(allocator.counter) + 1) {
      allocator.is_free.resize(static_cast<std::size_t>(allocator.counter) + 2);
    }
    Undo::on_undo([] { --allocator.counter; });
    return ++allocator.counter;
  }
  const ObjectId o = allocator.free_stack.back();
  Undo::on_undo([o] {
    allocator.free_stack.push_back(o);
    allocator.is_free[o] = true;
  });
  allocator.free_stack.pop_back();
  allocator.is_free[o] = false;
  return o;
}

bool valid(ObjectId o) { return o > 0 && o <= allocator.counter && !allocator.is_free[o]; }

void free(ObjectId o) {
  require(valid(o), "common/oid", 34);
  Undo::make_room(allocator.free_stack);
  Undo::on_undo([o] {
    allocator.free_stack.pop_back();
    allocator.is_free[o] = false;
  });
  allocator.free_stack.push_back(o);
  allocator.is_free[o] = true;
}

ObjectId counter() { return allocator.counter; }

void init() { allocator = {}; }

State save() {
  return {allocator.counter, {allocator.free_stack.rbegin(), allocator.free_stack.rend()}};
}

Allocator prepare(const State& state) {
  Allocator prepared{state.counter, {state.free_list.rbegin(), state.free_list.rend()}, {}};
  prepared.is_free.resize(static_cast<std::size_t>(state.counter) + 1);
  for (const ObjectId o : state.free_list) prepared.is_free.at(o) = true;
  return prepared;
}

void put_in_force(Allocator&& prepared) noexcept { allocator = std::move(prepared); }

void load(const State& state) { put_in_force(prepare(state)); }

}  // namespace velkaro::Oid
