#pragma once

namespace velkaro::bench {

// Generates collections of this many objects, measures them, and prints each figure by its target.
void print_table(int size);

}  // namespace velkaro::bench
