#pragma once

namespace velkaro {

// Sets the allocator up for a large heap that two threads take turns on. To be called before the
// second one starts.
void tune_allocator();

// Gives the memory that has been freed back to the system.
void release_free_memory();

}  // namespace velkaro
