/*
 * Times an engine at one kind of work per function and returns the results as named figures. A
 * figure covers just the calls inside its lambda; the preparation stays outside. State in the
 * context carries over from one step to the next, so the order of the steps is part of what is
 * measured. The last function runs the whole program through a script instead and reads its
 * report.
 */
#include "bench/measurements.h"

#include <sys/resource.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "src/platform/platform.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro::bench {
namespace {

// The real system, except that a well does not start an editor.
class NoLaunches final : public Platform {
 public:
  void launch(const std::vector<std::string>& /*command*/, Launch /*how*/) override {}

 private:
  Override in_force_{*this};
};

double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark for the life of the process and
  // never falls, so a second measurement in the same process would start from the first one's
  // peak.
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// As the window lists them.
std::size_t list_increments(Context& context) {
  return context.links({link_option::NoObjs{}}).increments.size();
}

}  // namespace

Figures measure_daily_use(const std::string& path) {
  const ScratchDirectory directory;
  TestContext context;
  Figures figures;
  const double import_s = seconds([&] { context.import_file(path); });
  figures.add("objects", context.count());
  figures.add("import_s", import_s);

  figures.add("refine_ms", milliseconds([&] {
                context.go_to("year = 199*");
                list_increments(context);
              }));
  // Kept outside the lambda because milliseconds() returns the time alone.
  std::size_t increments = 0;
  figures.add("expand_ms", milliseconds([&] {
                context.look_at("title");
                increments = list_increments(context);
                context.wv_back();
              }));
  figures.add("typed_ms", milliseconds([&] {
                context.go_to("title contains \"ati\"");
                list_increments(context);
              }));

  context.go_to("all");
  figures.add("save_s", seconds([&] {
                context.export_({}, directory / "context");
                context.save(directory / "context");
              }));
  // Read before init() and load(), so that loading cannot raise the figure.
  const double peak = peak_mb();
  context.init();
  figures.add("load_s", seconds([&] { context.load(directory / "context"); }));
  figures.add("index_s", seconds([&] { context.query("title contains {\"unheard-of\""); }));
  figures.add("peak_mb", peak);
  figures.add("increments", static_cast<double>(increments));
  return figures;
}

Figures measure_import(const std::string& path) {
  TestContext context;
  Figures figures;
  figures.add("import_s", seconds([&] { context.import_file(path); }));
  return figures;
}

Figures measure_load(const std::string& text_context) {
  const ScratchDirectory directory;
  TestContext context;
  context.import({}, text_context);
  context.wait_updates();
  context.save(directory / "context");
  context.init();
  Figures figures;
  figures.add("load_s", seconds([&] { context.load(directory / "context"); }));
  return figures;
}

Figures measure_rules_and_well(const std::string& bibliography) {
  // Declared before the context and so destroyed after it: the replacement is there for as long as
  // the context is.
  const NoLaunches platform;
  const ScratchDirectory directory;
  TestContext context;
  // Together the rules tag every entry once.
  for (int rule = 0; rule < 10; ++rule) {
    // Three years to a rule: 1980 to 1982 for rule 0, 2007 to 2009 for rule 9. Together they cover
    // the years that article() draws, without overlap.
    const std::string first = std::to_string(1980 + 3 * rule);
    const std::string last = std::to_string(1982 + 3 * rule);
    context.init_rule(context.query(std::string("year in ").append(first).append(" .. ") + last),
                      {ChangeKind::Extr, context.query("Since" + first)});
  }
  const std::string well = directory / "selection.bib";
  // article() draws volumes from 1 to 120, so these 12 select about a tenth.
  context.init_well(well, context.query("volume in 1 .. 12"));

  Figures figures;
  figures.add("import_s", seconds([&] { context.import_file(bibliography); }));
  figures.add("well_s", seconds([&] { context.update_well(well); }));
  return figures;
}

Figures measure_lock_wait(const std::string& path) {
  TestContext context;
  context.init_source(nullptr, path, Prop::All());
  std::vector<double> waits;
  // The body runs before the test, so there is at least one sample to index below. The lock is
  // released at the end of the lambda, and the sleep does not hold it.
  do {
    waits.push_back(milliseconds([] { const Threads_common::Lock lock; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (context.nb_updates() > 0);

  std::ranges::sort(waits);
  Figures figures;
  // With 200 samples this is index 198, the second highest; with a single one it is index 0.
  figures.add("wait_ms", waits[waits.size() * 99 / 100]);
  return figures;
}

Figures measure_window(const std::string& bibliography, int entries) {
  const ScratchDirectory directory;
  // Has to wait for the script, since its report is read next.
  Platform::current().launch({"bash", WINDOW_SCRIPT, VELKARO_PROGRAM, bibliography,
                              std::to_string(entries), directory / "report"},
                             Platform::Launch::and_wait);
  double import_ms = 0;
  double expand_ms = 0;
  std::istringstream(directory.read("report")) >> import_ms >> expand_ms;
  Figures figures;
  figures.add("import_s", import_ms / 1000);
  figures.add("expand_ms", expand_ms);
  return figures;
}

}  // namespace velkaro::bench
