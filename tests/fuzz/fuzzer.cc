// The entry points for libFuzzer. scripts/fuzz names the target and its corpus in the environment.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "src/platform/files.h"
#include "tests/fuzz/targets.h"

namespace {

using namespace velkaro;

// Set by LLVMFuzzerInitialize, which libFuzzer calls before the first input.
const FuzzTarget* target = nullptr;

// Built on first use and then shared by all inputs. Building it makes its scratch directory the
// current one.
Sandbox& sandbox() {
  static Sandbox instance;
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* name = std::getenv("FUZZ_TARGET");
  const auto found = std::ranges::find(fuzz_targets(), name ? name : "", &FuzzTarget::name);
  if (found == fuzz_targets().end()) {
    std::cerr << "The targets are:";
    for (const FuzzTarget& known : fuzz_targets()) std::cerr << ' ' << known.name;
    std::cerr << '\n';
    std::exit(EXIT_FAILURE);
  }
  target = &*found;

  if (const char* corpus = std::getenv("FUZZ_CORPUS")) {
    int number = 0;
    for (const std::string& seed : target->seeds(sandbox())) {
      // The sandbox has changed the current directory by now, so the corpus path has to be
      // absolute.
      std::ofstream(join_path(corpus, "seed-" + std::to_string(++number))) << seed;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The result is dropped, since an input may be refused. A finding is a crash or an exception
  // that leaves run.
  target->run(sandbox(), std::string(data, data + size));
  return 0;
}
