/*
 * Holds the coin behind the shuffles and two helpers that read a whole file into memory first.
 */
#include "src/support/common.h"

#include <random>

#include "src/platform/files.h"

namespace velkaro::Common {

bool toss_coin() {
  // The default seed makes the tosses repeat from one program run to the next.
  static std::default_random_engine generator;
  return std::bernoulli_distribution()(generator);
}

void file_copy(const std::string& source, const std::string& target) {
  replace_file(target, read_file(source));
}

std::string string_of_file(const std::string& path) {
  const std::string contents = read_file(path, InputFile::Kind::regular);
  std::string joined;
  joined.reserve(contents.size());
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // A carriage return alone is kept: only one before a line feed goes.
    const bool line_end = contents[i] == '\n' || (contents[i] == '\r' && contents[i + 1] == '\n');
    if (!line_end) joined += contents[i];
  }
  return joined;
}

}  // namespace velkaro::Common
