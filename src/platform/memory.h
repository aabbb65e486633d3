// How the heap is kept. The allocator is chosen and set up when the program is built: where it can
// be, that is one that keeps the heap in huge pages, even where the system gives them only to the
// memory that asks for them. A lattice is walked all over, and with small pages the walks wait on
// the translation of addresses. The setting is read as the allocator starts, from the program
// itself, so the process is the one that was started, and the environment is left as it was given
// to the programs that it starts. The allocator charges nothing ahead, and what it frees it keeps
// for its own reuse until it is purged, when the address space goes back to the system too.
#pragma once

#include <cstddef>

namespace velkaro {

// Sets the allocator up for a large heap that two threads take turns on, and has an allocation that
// finds no room take back what the allocator keeps free before it fails. To be called before the
// second one starts.
void tune_allocator();

// Threads that start after this take stacks of 2 MB rather than the 8 MB that the limit on the
// main thread's stack gives them. Each is address space, and the toolkit starts threads of its own,
// so under a limit on address space they would take room that the heap needs. Nothing here recurses
// as deep as an input goes. A sanitizer's frames are larger, and keep the system's size.
void tune_thread_stacks();

// Gives the memory that has been freed back to the system.
void release_free_memory();

// The bytes that the allocator has taken from the system and holds for blocks in use, in its own
// count.
std::size_t heap_size();

// The bytes of address space that the allocator has taken and keeps free for its own reuse, so that
// it can hand them out again without asking the system for more.
std::size_t free_heap_space();

// Whether the system gives huge pages only to the memory that a program asks them for.
bool huge_pages_on_request();

}  // namespace velkaro
