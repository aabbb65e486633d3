#pragma once

#include <string>
#include <string_view>

namespace velkaro {

// Sets the allocator up for a large heap that two threads take turns on. To be called before the
// second one starts.
void tune_allocator();

// Gives the memory that has been freed back to the system.
void release_free_memory();

// Has the allocator ask for huge pages for the heap as it grows, where the system gives them only
// on request: a lattice is walked all over, and with small pages the walks wait on address
// translation. The allocator reads that setting only as a program starts, so this starts the
// program again at once, with the same arguments and the setting added to its environment; there,
// it takes the setting out again, so that the programs that we start are not given it. It reserves
// and charges nothing ahead: the heap takes address space as it always would, so a limit on it or
// on commit works as without. Returns, with the heap left as it is, wherever this cannot be done.
// To be called first in main, while only one thread runs.
void use_huge_pages(char** argv);

// Whether the system gives huge pages only to the memory that a program asks them for. Where it
// gives them to all, or to none, use_huge_pages changes nothing.
bool huge_pages_on_request();

// What use_huge_pages makes of the allocator's settings as the program starts: the settings to go
// on with, and whether the program is to start again with them.
struct HeapStart {
  std::string tunables;
  bool restart;
};
HeapStart heap_start(std::string_view tunables);

}  // namespace velkaro
