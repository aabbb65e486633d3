// How the heap is kept. The allocator is chosen and set up when the program is built: where it can
// be, that is one that keeps the heap in huge pages, even where the system gives them only to the
// memory that asks for them. A lattice is walked all over, and with small pages the walks wait on
// the translation of addresses. The setting is read as the allocator starts, from the program
// itself, so the process is the one that was started, and the environment is left as it was given
// to the programs that it starts. The allocator charges nothing ahead, but it takes address space
// in growing steps and keeps what it frees for its own reuse: under a limit on address space, the
// heap can grow to about seven tenths of what the C library's allocator would reach.
#pragma once

namespace velkaro {

// Sets the allocator up for a large heap that two threads take turns on. To be called before the
// second one starts.
void tune_allocator();

// Gives the memory that has been freed back to the system.
void release_free_memory();

// Whether the system gives huge pages only to the memory that a program asks them for.
bool huge_pages_on_request();

}  // namespace velkaro
