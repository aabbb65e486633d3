/*
 * Measures generated collections for each style and prints a Markdown table with one row per
 * figure and one column per style. measure_style() has the collections written, runs the
 * measurements in separate processes and gathers the results in a Run; each row is a lambda that
 * turns a Run into a Cell. All measuring is done before the header is printed. The rows find
 * figures by name and growth results by position, so they depend on the names that the
 * measurements use and on the order in which a Run is filled.
 */
#include "bench/table.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "bench/measurements.h"
#include "bench/workloads.h"
#include "bench/yardstick.h"

namespace velkaro::bench {
namespace {

using WriteWorkload = std::string (*)(const ScratchDirectory&, int, const Style&);

// What a style's collections gave: one process for each group of figures.
struct Run {
  Figures sqlite;
  Figures use;
  Figures with_rules;
  Figures lock;
  Figures window;
  std::vector<Figures> growth;       // a tenth, then the whole, for each kind in growth_kinds
  std::vector<Figures> load_growth;  // of nodes over one large node: a quarter, then the whole
  // measure_collaboration() fills these two, and print_collaboration() fills nothing else.
  Figures collaboration_sqlite;
  Figures collaboration;
};

struct Kind {
  const char* name;
  WriteWorkload write;
};
// The order counts: kind k has its tenth at growth[2 * k] and its whole at growth[2 * k + 1].
constexpr Kind growth_kinds[] = {{"bibliography", write_bibliography},
                                 {"mailbox", write_mailbox},
                                 {"bookmarks", write_bookmarks},
                                 {"image files", write_image_tree}};

// One figure and whether it meets its target.
struct Cell {
  std::string text;
  bool met;
};

std::string number(double value) {
  std::ostringstream text;
  // Larger values get fewer decimals: 3.14159 gives 3.14, 42.42 gives 42.4 and 123.4 gives 123.
  // The precision is chosen before rounding, so 9.999 gives 10.00.
  text << std::fixed << std::setprecision(value < 10 ? 2 : value < 100 ? 1 : 0) << value;
  return text.str();
}

// The unrounded value is compared, and one equal to the limit meets it.
Cell absolute(double value, const std::string& unit, double limit) {
  return {number(value) + unit, value <= limit};
}

// The limit is a multiple of the base, not an amount in the unit. A value of 3 s with a base of 2
// s and a limit of 2 reads "3.00 s, 1.50 × SQLite's load (2.00 s)" and is met, because 3 <= 2 * 2.
Cell relative(double value, const std::string& unit, const std::string& base_name, double base,
              double limit) {
  return {number(value) + unit + ", " + number(value / base) + " × " + base_name + " (" +
              number(base) + unit + ")",
          value <= limit * base};
}

// Generating takes memory too, which would count towards the peak of every later process.
std::string generate(WriteWorkload write, const ScratchDirectory& directory, int size,
                     const Style& style) {
  // The child leaves the path in "latest", because only figures come back through
  // in_fresh_process(). The empty Figures still make a report, without which that call would
  // throw. The directory belongs to the parent, so the files outlast the child.
  in_fresh_process([&] {
    directory.write("latest", write(directory, size, style));
    return Figures();
  });
  return directory.read("latest");
}

Figures fresh(Figures (*measure)(const std::string&), const std::string& path) {
  return in_fresh_process([&] { return measure(path); });
}

// The machine's speed can drift by a fifth within a minute. So the figures that are compared with
// each other are measured in turns, and each is the best of its rounds.
constexpr int rounds = 3;

// For each measurement, the least of its figures over the rounds.
std::vector<Figures> in_turns(const std::vector<std::function<Figures()>>& measurements) {
  std::vector<std::vector<Figures>> results(measurements.size());
  // Rounds outside, measurements inside: A and B run as A B A B A B, so that a slow spell falls on
  // both. Result m belongs to measurement m.
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t m = 0; m < measurements.size(); ++m) {
      results[m].push_back(measurements[m]());
    }
  }
  std::vector<Figures> least(results.size());
  // Each list has one entry per round, so least_of() never gets an empty one. It takes the least
  // figure by figure, so the figures of one result can come from different rounds.
  std::ranges::transform(results, least.begin(), least_of);
  return least;
}

// Papers of large collaborations, in proportion to the size: 300 of them at 100,000 objects.
int collaboration_count(int size) { return std::max(1, size * 3 / 1'000); }

void measure_collaboration(const Style& style, int size, Run& run) {
  // At a size of 300, 900 / 1000 gives 0, which is raised to one paper.
  const int count = collaboration_count(size);
  const ScratchDirectory directory;
  const std::string papers = generate(write_collaboration_papers, directory, count, style);
  const std::vector<Figures> compared = in_turns({
      [&] {
        // Generated anew in the child from the same count and style. The generator is seeded, so
        // the yardstick gets the papers that the file holds.
        return in_fresh_process(
            [&] { return measure_yardstick(collaboration_papers(count, style)); });
      },
      [&] { return fresh(measure_import, papers); },
  });
  run.collaboration_sqlite = compared[0];
  run.collaboration = compared[1];
}

Run measure_style(const Style& style, int size) {
  const ScratchDirectory directory;
  const std::string bibliography = generate(write_bibliography, directory, size, style);
  Run run;
  // The order of this list is that of compared[0] to compared[3] below. measure_window() needs no
  // fork here, as the engine runs in the program that its script drives.
  const std::vector<Figures> compared = in_turns({
      [&] { return in_fresh_process([&] { return measure_yardstick(articles(size, style)); }); },
      [&] { return fresh(measure_daily_use, bibliography); },
      [&] { return fresh(measure_rules_and_well, bibliography); },
      [&] { return measure_window(bibliography, size); },
  });
  run.sqlite = compared[0];
  run.use = compared[1];
  run.with_rules = compared[2];
  run.window = compared[3];
  // Measured once, outside the rounds: its row compares it with a fixed limit and with no other
  // figure.
  run.lock = fresh(measure_lock_wait, bibliography);
  for (const Kind& kind : growth_kinds) {
    const ScratchDirectory growing;  // the names of collections tell their sizes apart
    const std::string tenth = generate(kind.write, growing, size / 10, style);
    const std::string whole = generate(kind.write, growing, size, style);
    for (const Figures& figures : in_turns({[&] { return fresh(measure_import, tenth); },
                                            [&] { return fresh(measure_import, whole); }})) {
      run.growth.push_back(figures);
    }
  }
  const ScratchDirectory shapes;
  // A twelfth and a third of the size, so that the second file has four times the objects of the
  // first: counts of 8,333 and 33,333 at a size of 100,000.
  const std::string quarter = write_nodes_over_one(shapes, size / 12);
  const std::string whole = write_nodes_over_one(shapes, size / 3);
  run.load_growth = in_turns(
      {[&] { return fresh(measure_load, quarter); }, [&] { return fresh(measure_load, whole); }});
  measure_collaboration(style, size, run);
  return run;
}

// Prints as it goes: the constructor writes the header and each row() one line, so rows appear in
// the order of the calls. Run i stands under style i, so both vectors need the same order and
// length.
class Table {
 public:
  // Prints the header, with a column for each style.
  Table(int size, const std::vector<const Style*>& styles, std::vector<Run> runs)
      : runs_(std::move(runs)) {
    std::cout << "| at " << size << " objects";
    for (const Style* style : styles) std::cout << " | " << style->name;
    std::cout << " | at most |\n|---|";
    for (std::size_t i = 0; i < styles.size(); ++i) std::cout << "---|";
    std::cout << "---|\n";
  }

  // Calls the cell once for each run and marks a miss in that run's column. The target is only
  // printed; the verdict comes from the cell. A new limit therefore has to go into both arguments.
  void row(const std::string& what, const std::string& target,
           const std::function<Cell(const Run&)>& cell) const {
    std::cout << "| " << what;
    for (const Run& run : runs_) {
      const Cell c = cell(run);
      std::cout << " | " << c.text << (c.met ? "" : ", MISSED");
    }
    std::cout << " | " << target << " |\n";
  }

 private:
  std::vector<Run> runs_;
};

// Default stream formatting adds no trailing zeros: 0.25 gives "0.25 ×" and 2 gives "2 ×".
std::string times(double limit) {
  std::ostringstream text;
  text << limit << " ×";
  return text.str();
}

// Reads just the two collaboration fields, so it also works on the runs of print_collaboration().
// Any other row would throw there, as the figures it looks up are not filled in.
void collaboration_row(const Table& table, int size) {
  table.row("import of " + std::to_string(collaboration_count(size)) + " papers of 3000 authors",
            times(3), [](const Run& r) {
              return relative(r.collaboration["import_s"], " s", "SQLite's load",
                              r.collaboration_sqlite["load_s"], 3);
            });
}

// The order here is the order of the columns. The list is initialised before main(), which works
// because plain() and wordy() build their styles on the first call.
const std::vector<const Style*> styles = {&Style::plain(), &Style::wordy()};

}  // namespace

void print_collaboration(int size) {
  std::vector<Run> runs(styles.size());
  for (std::size_t s = 0; s < styles.size(); ++s) measure_collaboration(*styles[s], size, runs[s]);
  collaboration_row(Table(size, styles, std::move(runs)), size);
}

void print_table(int size) {
  std::vector<Run> runs(styles.size());
  // One style is measured wholly before the next; the turns are taken within a style.
  std::ranges::transform(styles, runs.begin(),
                         [&](const Style* s) { return measure_style(*s, size); });
  const Table table(size, styles, std::move(runs));

  table.row("import of a bibliography", times(2), [](const Run& r) {
    return relative(r.use["import_s"], " s", "SQLite's load", r.sqlite["load_s"], 2);
  });
  table.row("refine by `year = 199*`", "10 ms",
            [](const Run& r) { return absolute(r.use["refine_ms"], " ms", 10); });
  // Each side gives the user the counted refinements in its own way: the listing the increments
  // under `title` of the query that is answered already, SQLite a count for every title word of
  // the articles that its GROUP BY finds.
  table.row("expand `title`", times(1), [](const Run& r) {
    const std::string yardstick =
        "SQLite's GROUP BY of " + number(r.sqlite["group_by_words"]) + " words";
    Cell c = relative(r.use["expand_ms"], " ms", yardstick, r.sqlite["group_by_ms"], 1);
    // Puts the number of increments in front and leaves the verdict of relative() as it is.
    c.text = number(r.use["increments"]) + " increments in " + c.text;
    return c;
  });
  table.row("first use of a typed piece of a title", "200 ms",
            [](const Run& r) { return absolute(r.use["typed_ms"], " ms", 200); });
  table.row("save both files", times(0.25), [](const Run& r) {
    return relative(r.use["save_s"], " s", "the import", r.use["import_s"], 0.25);
  });
  table.row("load", times(0.25), [](const Run& r) {
    return relative(r.use["load_s"], " s", "the import", r.use["import_s"], 0.25);
  });
  // The whole has four times the objects of the quarter. Time in proportion to them would give
  // about 4 ×, time in proportion to their square about 16 ×.
  table.row("growth of load: nodes over one large node", times(8), [](const Run& r) {
    return relative(r.load_growth[1]["load_s"], " s", "a quarter of it", r.load_growth[0]["load_s"],
                    8);
  });
  // There is no limit here: the target column stays blank and the cell always counts as met.
  table.row("indexing after a load, in the background", "",
            [](const Run& r) { return Cell{number(r.use["index_s"]) + " s", true}; });
  table.row("peak memory of import and save", "1000 MB",
            [](const Run& r) { return absolute(r.use["peak_mb"], " MB", 1000); });
  table.row("import with 10 rules and a well", times(1.3), [](const Run& r) {
    return relative(r.with_rules["import_s"], " s", "without", r.use["import_s"], 1.3);
  });
  table.row("rewrite a BibTeX well of a tenth of the entries", "2 s",
            [](const Run& r) { return absolute(r.with_rules["well_s"], " s", 2); });
  table.row("wait for the lock during an import, 99th percentile", "20 ms",
            [](const Run& r) { return absolute(r.lock["wait_ms"], " ms", 20); });
  table.row("expand `title` in the real window", "1000 ms",
            [](const Run& r) { return absolute(r.window["expand_ms"], " ms", 1000); });
  table.row("import in the real window", times(1.3), [](const Run& r) {
    return relative(r.window["import_s"], " s", "the engine alone", r.use["import_s"], 1.3);
  });
  // Ten times the objects may take 14 times as long: if the tenth takes 2 s, the whole may take 28
  // s. For kind 1 that compares growth[3] with growth[2].
  for (std::size_t k = 0; k < std::size(growth_kinds); ++k) {
    table.row(std::string("growth of import: ") + growth_kinds[k].name, times(14),
              [k](const Run& r) {
                return relative(r.growth[2 * k + 1]["import_s"], " s", "a tenth of it",
                                r.growth[2 * k]["import_s"], 14);
              });
  }
  collaboration_row(table, size);
}

}  // namespace velkaro::bench
