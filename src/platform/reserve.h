// Room held back for the moment when memory runs out.
//
// Under a limit on address space, the memory that the heap frees stays its own, and a large block
// is asked of the system anew. Once an import has filled the limit, undoing its last step,
// telling the user and browsing what came in could then find no room at all. The reserve is
// address space that is taken ahead and never touched, so it costs no memory; letting it go when
// memory runs out gives that much room back at once.
//
// It belongs to the process, as the heap does. Its callers hold the lock.
#pragma once

#include <cstddef>

namespace velkaro::Reserve {

inline constexpr std::size_t size = std::size_t{32} << 20;

// Takes the room, unless it is held already or the limit would leave less than as much again
// beside it.
void hold();

// Gives the room back to the system. False if it was not held.
bool release();

}  // namespace velkaro::Reserve
