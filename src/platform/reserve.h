// Room held back for the moment when memory runs out.
//
// Once an import has filled a limit on address space, undoing its last step, telling the user and
// browsing what came in could find no room at all. The reserve is a block of the heap that is taken
// ahead and never touched, so it costs no memory; letting it go when memory runs out gives the heap
// that much room at once, without its having to ask the system for any. Since the room is the
// heap's own, it comes back as soon as the heap has as much free again, whether or not the
// allocator has handed the pages that it freed back to the system.
//
// It belongs to the process, as the heap does. Its callers hold the lock.
#pragma once

#include <cstddef>

namespace velkaro::Reserve {

// Under a limit on address space it is a sixteenth of the limit, if that is less: room held back
// for the worst case must not itself be much of what the work needs.
inline constexpr std::size_t largest_size = std::size_t{32} << 20;

// Takes the room, unless it is held already or the limit would leave less than as much again
// beside it.
void hold();

// Gives the room back to the heap. False if it was not held.
bool release();

bool held();

}  // namespace velkaro::Reserve
