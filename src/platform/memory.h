#pragma once

#include <cstddef>
#include <memory>

namespace velkaro {

// Sets the allocator up for a large heap that two threads take turns on. To be called before the
// second one starts.
void tune_allocator();

// Gives the memory that has been freed back to the system.
void release_free_memory();

// For a burst of small allocations: while it lives, the heap has about this much room ready, in
// huge pages where the system has them. Taking it a small page at a time can cost more than filling
// it.
class HeapRoom {
 public:
  explicit HeapRoom(std::size_t bytes);

 private:
  std::unique_ptr<char[]> fence_;  // above the room, so that the allocator does not give it back
};

}  // namespace velkaro
