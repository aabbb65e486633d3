#include "bench/table.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "bench/measurements.h"
#include "bench/workloads.h"
#include "bench/yardstick.h"

namespace velkaro::bench {
namespace {

using WriteWorkload = std::string (*)(const ScratchDirectory&, int);

std::string number(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(value < 10 ? 2 : value < 100 ? 1 : 0) << value;
  return text.str();
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         bool met) {
  std::cout << "| " << what << " | " << measured << " | " << target << " | "
            << (met ? "met" : "MISSED") << " |\n";
}

void absolute(const std::string& what, double value, const std::string& unit, int limit) {
  row(what, number(value) + unit, std::to_string(limit) + unit, value <= limit);
}

void relative(const std::string& what, double value, const std::string& unit,
              const std::string& base_name, double base, double limit) {
  std::ostringstream target;
  target << limit << " ×";
  row(what,
      number(value) + unit + ", " + number(value / base) + " × " + base_name + " (" + number(base) +
          unit + ")",
      target.str(), value <= limit * base);
}

// Generating takes memory too, which would count towards the peak of every later process.
std::string generate(WriteWorkload write, const ScratchDirectory& directory, int size) {
  in_fresh_process([&] {
    directory.write("latest", write(directory, size));
    return Figures();
  });
  return directory.read("latest");
}

Figures run(Figures (*measure)(const std::string&), const std::string& path) {
  return in_fresh_process([&] { return measure(path); });
}

void growth(const std::string& what, WriteWorkload write, int size) {
  const ScratchDirectory directory;
  const double small = run(measure_import, generate(write, directory, size / 10))["import_s"];
  const double large = run(measure_import, generate(write, directory, size))["import_s"];
  relative("growth of import: " + what, large, " s", "a tenth of it", small, 14);
}

}  // namespace

void print_table(int size) {
  const ScratchDirectory directory;
  const std::string bibliography = generate(write_bibliography, directory, size);
  const Figures sqlite = in_fresh_process([&] { return measure_yardstick(size); });
  const Figures use = run(measure_daily_use, bibliography);
  const Figures with_rules = run(measure_rules_and_well, bibliography);
  const double import_s = use["import_s"];

  std::cout << "| at " << size << " objects | measured | at most | |\n|---|---|---|---|\n";
  relative("import of a bibliography", import_s, " s", "SQLite's load", sqlite["load_s"], 2);
  absolute("refine by `year = 199*`", use["refine_ms"], " ms", 10);
  relative("expand `title` (" + number(use["increments"]) + " increments)", use["expand_ms"], " ms",
           "SQLite's GROUP BY", sqlite["group_by_ms"], 1);
  absolute("first use of a typed piece of a title", use["typed_ms"], " ms", 200);
  relative("save both files", use["save_s"], " s", "the import", import_s, 0.25);
  relative("load", use["load_s"], " s", "the import", import_s, 0.25);
  std::cout << "| indexing after a load, in the background | " << number(use["index_s"])
            << " s | | |\n";
  absolute("peak memory of import and save", use["peak_mb"], " MB", 1000);
  relative("import with 10 rules and a well", with_rules["import_s"], " s", "without", import_s,
           1.3);
  absolute("rewrite a BibTeX well of a tenth of the entries", with_rules["well_s"], " s", 2);
  absolute("wait for the lock during an import, 99th percentile",
           run(measure_lock_wait, bibliography)["wait_ms"], " ms", 20);
  const Figures window = measure_window(bibliography, size);
  absolute("expand `title` in the real window", window["expand_ms"], " ms", 1000);
  relative("import in the real window", window["import_s"], " s", "the engine alone", import_s,
           1.3);
  growth("bibliography", write_bibliography, size);
  growth("mailbox", write_mailbox, size);
  growth("bookmarks", write_bookmarks, size);
  growth("image files", write_image_tree, size);
}

}  // namespace velkaro::bench
