// Object identifiers, and the process-wide allocator that hands them out. Its callers hold the
// lock.
#pragma once

#include <vector>

#include "src/platform/error.h"

namespace velkaro {

using ObjectId = int;

namespace Oid {

// No object has this identifier. In the template of a rule it stands for the object that fires it.
inline constexpr ObjectId none = 0;
inline constexpr ObjectId max = (1 << 30) - 1;
// No object has this identifier either. A source keeps it for a part whose object memory stopped
// from being made, and which its next update makes.
inline constexpr ObjectId awaited = max + 1;

class Exausted : public Error {
 public:
  Exausted() : Error("Oid.Exausted") {}
};

struct State {
  ObjectId counter = 0;             // the largest identifier ever handed out
  std::vector<ObjectId> free_list;  // the last freed first
  bool operator==(const State&) const = default;
};

// The identifier that was freed last, or else the next one from 1 on. Throws Exausted after max.
ObjectId alloc();

// Whether o is in use.
bool valid(ObjectId o);

// A ContractFailure unless o is in use.
void free(ObjectId o);

ObjectId counter();

// The allocator as it is kept, which the functions above use in the one in force.
class Allocator {
 public:
  Allocator() = default;
  // Making it is what allocates, so that putting it in force cannot fail.
  explicit Allocator(const State& state);

  ObjectId alloc();
  bool valid(ObjectId o) const;
  void free(ObjectId o);
  ObjectId counter() const { return counter_; }
  State save() const;

 private:
  ObjectId counter_ = 0;
  std::vector<ObjectId> free_stack_;
  std::vector<bool> is_free_ = std::vector<bool>(1);  // by identifier, up to the counter
};

void init();
State save();
Allocator prepare(const State& state);
void put_in_force(Allocator&& prepared) noexcept;
void load(const State& state);

}  // namespace Oid
}  // namespace velkaro
