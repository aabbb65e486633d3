#include "common/contract/oid.h"

#include <unordered_set>

namespace velkaro::Oid {
namespace {

struct Allocator {
  ObjectId counter = 0;
  std::vector<ObjectId> free_stack;
  std::unordered_set<ObjectId> free_set;  // the same identifiers, to look them up
};

Allocator allocator;

}  // namespace

ObjectId alloc() {
  if (allocator.free_stack.empty()) {
    if (allocator.counter == max) throw Exausted();
    return ++allocator.counter;
  }
  const ObjectId o = allocator.free_stack.back();
  allocator.free_stack.pop_back();
  allocator.free_set.erase(o);
  return o;
}

bool valid(ObjectId o) {
  return o > 0 && o <= allocator.counter && !allocator.free_set.contains(o);
}

void free(ObjectId o) {
  require(valid(o), "common/oid", 34);
  allocator.free_stack.push_back(o);
  allocator.free_set.insert(o);
}

ObjectId counter() { return allocator.counter; }

void init() { allocator = {}; }

State save() {
  return {allocator.counter, {allocator.free_stack.rbegin(), allocator.free_stack.rend()}};
}

void load(const State& state) {
  allocator = {state.counter,
               {state.free_list.rbegin(), state.free_list.rend()},
               {state.free_list.begin(), state.free_list.end()}};
}

}  // namespace velkaro::Oid
