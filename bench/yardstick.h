#pragma once

#include "bench/figures.h"

namespace velkaro::bench {

// The same articles as (object, attribute, word) rows of an in-memory SQLite table with two
// covering indexes: load_s to insert them, and group_by_ms to count the title words of the 1990s.
Figures measure_yardstick(int article_count);

}  // namespace velkaro::bench
