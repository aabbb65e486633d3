// bench PATH imports a file or a directory and prints its figures, one to a line.
// bench alone prints the table for generated collections of VELKARO_BENCH_SIZE objects (100,000).
// bench --collaboration prints its row for the papers of large collaborations alone.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bench/measurements.h"
#include "bench/table.h"
#include "src/platform/error.h"
#include "src/platform/files.h"

namespace velkaro::bench {
namespace {

void print_figures(const std::string& path) {
  if (!file_exists(path)) throw Failure("No such file or directory: " + path);
  const Figures figures = measure_daily_use(path);
  std::cout.precision(7);
  for (const char* name : {"objects", "import_s", "refine_ms", "expand_ms", "typed_ms", "save_s",
                           "load_s", "peak_mb"}) {
    std::cout << name << ' ' << figures[name] << '\n';
  }
}

int table_size() {
  const char* size = std::getenv("VELKARO_BENCH_SIZE");
  return size != nullptr ? std::stoi(size) : 100'000;
}

}  // namespace
}  // namespace velkaro::bench

int main(int argc, char** argv) {
  using namespace velkaro::bench;
  try {
    const std::string_view argument = argc > 1 ? argv[1] : "";
    if (argument.empty()) {
      print_table(table_size());
    } else if (argument == "--collaboration") {
      print_collaboration(table_size());
    } else {
      print_figures(argv[1]);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << velkaro::reason_of(error) << '\n';
    return EXIT_FAILURE;
  }
}
