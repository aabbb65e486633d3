#pragma once

namespace velkaro::bench {

// Generates collections of this many objects, measures them, and prints each figure by its target.
void print_table(int size);

// The same for the papers of large collaborations alone, which are in proportion to the size.
void print_collaboration(int size);

}  // namespace velkaro::bench
