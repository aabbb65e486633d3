/*
 * Runs a measurement in a forked child and brings its figures back through a file, since the
 * child's memory is gone once it exits. The child writes its pairs of name and value, and the
 * parent reads the same type back; figures of repeated runs are merged by name.
 */
#include "bench/figures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "src/platform/files.h"
#include "src/platform/serialiser.h"
#include "tests/support/scratch_directory.h"

namespace velkaro::bench {
namespace {

using Named = std::pair<std::string, double>;

[[noreturn]] void measure_and_exit(const std::function<Figures()>& measure,
                                   const std::string& report) {
  try {
    Writer out;
    out.put(measure().all());
    replace_file(report, out.payload());
  } catch (const std::exception& error) {
    std::cerr << reason_of(error) << '\n';
  }
  // Skips the destructors of what fork copied from the parent, such as its scratch directory. The
  // status is 0 after an error too: the parent goes by whether the report exists.
  _exit(0);
}

}  // namespace

double Figures::operator[](const std::string& name) const {
  const auto figure = std::ranges::find(all_, name, &Named::first);
  if (figure == all_.end()) throw NotFound("no figure called " + name);
  return figure->second;
}

Figures least_of(const std::vector<Figures>& runs) {
  Figures least;
  // The first run supplies the names: an empty list throws here, and a name that a later run lacks
  // throws NotFound.
  for (const auto& [name, value] : runs.at(0).all()) {
    double lowest = value;
    for (const Figures& run : runs) lowest = std::min(lowest, run[name]);
    least.add(name, lowest);
  }
  return least;
}

Figures in_fresh_process(const std::function<Figures()>& measure) {
  const ScratchDirectory directory;
  const std::string report = directory / "figures";
  // Text still buffered here would be copied into the child, which could print it again.
  std::cout.flush();
  const pid_t child = fork();
  if (child < 0) throw SystemError("fork", errno);
  if (child == 0) measure_and_exit(measure, report);
  waitpid(child, nullptr, 0);
  if (!file_exists(report)) throw Failure("a measurement failed");

  const std::string bytes = read_file(report);
  Figures figures;
  for (const auto& [name, value] : Reader(bytes).get<std::vector<Named>>())
    figures.add(name, value);
  return figures;
}

}  // namespace velkaro::bench
