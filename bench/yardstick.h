#pragma once

#include "bench/figures.h"
#include "bench/workloads.h"

namespace velkaro::bench {

// The articles as the facts (object, attribute, word) of an in-memory SQLite table, set up as
// SQLite advises for a bulk load: load_s to insert them into the bare table in one transaction and
// then build two covering indexes and the planner's statistics, and group_by_ms to count the
// articles of the 1990s by the words of their titles, in a plan of the planner's choosing, which
// finds those articles too. group_by_words is the number of words that it counts.
Figures measure_yardstick(const std::vector<Article>& all);

}  // namespace velkaro::bench
