// Each of these drives a new engine, with the real logic and sources, through its queue and thread.
#pragma once

#include <string>

#include "bench/figures.h"

namespace velkaro::bench {

// objects, import_s, refine_ms, expand_ms, typed_ms, save_s, load_s and peak_mb, which is the peak
// of importing, navigating and saving. Also increments, the number that the expansion lists, and
// index_s, the wait for a new feature right after the load, while the index is still being filled
// in.
Figures measure_daily_use(const std::string& path);

// import_s alone.
Figures measure_import(const std::string& path);

// import_s with ten rules and a well registered; then well_s, to rewrite a well of a tenth of the
// entries.
Figures measure_rules_and_well(const std::string& bibliography);

// wait_ms: the 99th percentile of the time it takes to get the lock while the queue drains.
Figures measure_lock_wait(const std::string& path);

// load_s, to open a context saved after the import of a text context file, named without its
// extension.
Figures measure_load(const std::string& text_context);

// import_s and expand_ms in the real program, as bench/window.sh drives it.
Figures measure_window(const std::string& bibliography, int entries);

}  // namespace velkaro::bench
