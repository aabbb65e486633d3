#include "tests/fuzz/targets.h"

#include <iostream>
#include <sstream>

#include "common/context/binary_file.h"
#include "common/context/do_update.h"
#include "common/mining/rule_file.h"
#include "interface/chains.h"
#include "tests/fuzz/samples.h"
#include "tests/support/real_logic.h"

namespace velkaro {
namespace {

using Inputs = std::vector<std::string>;

// Whether an action succeeds. It may fail with any Error but that of a broken invariant.
bool attempt(auto action) {
  try {
    action();
    return true;
  } catch (const ContractFailure&) {
    throw;
  } catch (const Error&) {
    return false;
  }
}

void start_afresh(Sandbox& box) {
  box.reset();
  static const Descr cat = descr("Cat, year = 1999, title is \"A cat\"");
  static const Descr dog = descr("Dog, date = 3 may 2004");
  box.context.make_obj(cat, Prop::All());
  box.context.make_obj(dog, Prop::All());
  box.context.wait_updates();
}

void look_around(Context& context) {
  using namespace link_option;
  context.print_query(context.wq());
  context.print_view(context.wv());
  for (const LinkOptions& options : {LinkOptions{MostSpec{}, SortCtx{}}, {NoViews{}, MaxOnly{}}}) {
    for (const Increment& x : context.links(options).increments) texts_of(context.propr_logs(x));
  }
  for (const ObjectId o : context.extent().elements()) {
    attempt([&] { context.print_descr(context.descr_obj(o)); });
    attempt([&] { context.preview_obj(o); });
  }
  attempt([&] { context.intent(context.extent()); });
  attempt([&] { context.get_sources_over(context.extent()); });
  context.get_rules();
}

void change_things(Context& context) {
  const Ext objects = context.extent();
  if (!objects.is_empty()) {
    const Prop tag = context.query_of_feature(feature("Tag"));
    attempt([&] { context.move_obj(objects.runs().back().high, tag); });
    attempt([&] { context.remove_obj(objects.runs().front().low); });
  }
  attempt([&] { context.add_axiom(nullptr, feature("Dog"), feature("Animal")); });
  for (const auto& well : context.get_wells_all()) {
    attempt([&] { context.update_well(well.second); });
  }
  const std::vector<std::string> sources = context.get_sources_all();
  for (const std::string& name : sources) attempt([&] { context.update_source(name); });
  for (const std::string& name : sources) attempt([&] { context.final_source(name); });
}

void use(Sandbox& box) {
  box.settle();
  Threads_common::mutex([&] {
    look_around(box.context);
    attempt([&] { box.context.export_({}, "./exported"); });
    change_things(box.context);
  });
  box.settle();
  const Threads_common::Lock lock;
  if (attempt([&] { box.context.save("./saved"); })) {
    // Only the sandbox may object to what the engine has saved, if a source has moved out of it.
    try {
      box.context.load("./saved");
    } catch (const SystemError&) {
      return;
    }
  }
}

// Typed text.

void feed_query(Sandbox& box, const std::string& text) {
  Context& context = box.context;
  context.wq_incr(parsed(text, [&](TokenStream& s) { return context.parse_incr_query(s); }));
  parsed(Syntax::stringizer(context.print_exactly(context.wq())),
         [&](TokenStream& s) { return context.parse_query(s); });
  context.make_obj({}, context.wq());
}

void feed_view(Sandbox& box, const std::string& text) {
  box.context.wv_incr(parsed(text, [&](TokenStream& s) { return box.context.parse_incr_view(s); }));
}

void feed_filter(Sandbox& box, const std::string& text) {
  box.context.links({link_option::Pattern{text}});
}

// The files of sources.

void import(Sandbox& box, const std::string& name, const std::string& contents) {
  box.context.init_source(nullptr, box.directory.write(name, contents), Prop::All());
}

void feed_bibtex(Sandbox& box, const std::string& bytes) {
  import(box, "a.bib", bytes);
  box.context.init_well("./out.bib", Prop::All());
}

void feed_mailbox(Sandbox& box, const std::string& bytes) {
  box.directory.write("Inbox", bytes);
  import(box, "Inbox.msf", "");
}

void feed_bookmarks(Sandbox& box, const std::string& bytes) { import(box, "a.html", bytes); }
void feed_mp3(Sandbox& box, const std::string& bytes) { import(box, "a.mp3", bytes); }

// The engine's own files.

void write_sources(const Sandbox& box) {
  box.directory.write("in/a.bib", Samples::bibtex);
  box.directory.write("in/a.mp3", Samples::mp3(3));
  box.directory.write("in/a.jpg", "");
}

void feed_ctx(Sandbox& box, const std::string& bytes) {
  write_sources(box);
  box.directory.write("input.ctx", bytes);
  box.context.import({}, "./input");
}

// A fuzzer would never get past a checksum, so an input is taken as the payload of a sound frame,
// unless it begins like a frame itself.
std::string framed(std::uint32_t format, const std::string& input) {
  return input.starts_with(frame(format, "").substr(0, 4)) ? input : frame(format, input);
}

Inputs with_payload(std::uint32_t format, const std::string& file) {
  std::string_view rest = file;
  return {file, std::string(unframe(format, rest))};
}

void feed_neb(Sandbox& box, const std::string& bytes) {
  write_sources(box);
  box.directory.write("input.neb", framed(BinaryFile::format, bytes));
  box.context.load("./input");
}

// The context of an import that memory cut short, made from the saved one whose updates are all
// pending, as the update thread would make it: memory runs out for the second record, and the rest
// of the import waits for the next update. It takes the allocator of identifiers that is in force
// to be that of the saved context.
void cut_short(const std::string& pending, const std::string& saved) {
  const KindPtr<Source> source_kinds = Gneb::sources();
  const KindPtr<Well> well_kinds = Gneb::wells();
  const Components components{Gneb::feat(), *source_kinds, *well_kinds};
  Workspace::State state = BinaryFile::load(components, pending + ".neb");
  UpdateQueue queue;
  queue.push(std::move(state.pending));
  Workspace workspace(components, queue, std::move(state));
  const auto next_makes = [&] {
    return std::holds_alternative<update::Make>(*queue.contents().begin());
  };
  int made = 0;
  while (queue.size() > 0 && (made < 1 || !next_makes())) {
    made += next_makes() ? 1 : 0;
    queue.apply_next([&](Update update) { do_update(workspace, std::move(update)); });
  }
  if (queue.size() > 0) {
    queue.apply_next([&](const Update& update) { workspace.drop_for_memory(update); });
  }
  BinaryFile::save(components, workspace, saved + ".neb");
}

// One context with all its updates pending, the same cut short, and the same with none.
Inputs neb_seeds(Sandbox& box) {
  start_afresh(box);
  const Threads_common::Lock lock;
  feed_ctx(box, Samples::text_context);
  box.context.save("./pending");
  cut_short("./pending", "./cut");
  box.context.load("./pending");
  box.context.wait_updates();
  box.context.save("./settled");
  Inputs seeds;
  for (const char* name : {"pending.neb", "cut.neb", "settled.neb"}) {
    const Inputs forms = with_payload(BinaryFile::format, box.directory.read(name));
    seeds.insert(seeds.end(), forms.begin() + (seeds.empty() ? 0 : 1), forms.end());
  }
  return seeds;
}

void feed_vkr(Sandbox& box, const std::string& bytes) {
  box.directory.write("input.vkr", framed(Mining::RuleFile::format, bytes));
  const std::vector<Mining::MinedRule> rules = box.context.input_rules("./input");
  if (rules.empty()) throw Failure("no rule could be read");
  for (const Mining::MinedRule& rule : rules) {
    box.context.eval_rule(rule, box.context.extent());
    box.context.rule_covered(1, rule);
  }
  box.context.output_rules("./output", rules);
}

Inputs vkr_seeds(Sandbox& box) {
  const Mining::MinedRule rule = {
      "label",
      parsed(Samples::queries[1], [&](TokenStream& s) { return box.context.parse_query(s); }),
      {{true, feature("year = 1999")}, {false, feature("Dog")}}};
  box.context.output_rules("./seed", {rule, rule});
  return with_payload(Mining::RuleFile::format, box.directory.read("seed.vkr"));
}

constexpr FuzzTarget targets[] = {
    {"query", [](Sandbox&) { return Samples::queries; }, feed_query},
    {"view", [](Sandbox&) { return Samples::views; }, feed_view},
    {"filter", [](Sandbox&) { return Samples::patterns; }, feed_filter},
    {"ctx", [](Sandbox&) { return Inputs{Samples::text_context}; }, feed_ctx},
    {"neb", neb_seeds, feed_neb},
    {"vkr", vkr_seeds, feed_vkr},
    {"bibtex", [](Sandbox&) { return Inputs{Samples::bibtex}; }, feed_bibtex},
    {"mailbox", [](Sandbox&) { return Inputs{Samples::mailbox}; }, feed_mailbox},
    {"bookmarks", [](Sandbox&) { return Inputs{Samples::bookmarks}; }, feed_bookmarks},
    {"mp3", [](Sandbox&) { return Inputs{Samples::mp3(3), Samples::mp3(4)}; }, feed_mp3},
};

// What the engine prints meanwhile. The update thread prints each update that failed, and a broken
// invariant there is as much a fault as one in this thread.
class Printed {
 public:
  Printed() : previous_(print_to(text_.rdbuf())) {}
  Printed(const Printed&) = delete;
  Printed& operator=(const Printed&) = delete;
  ~Printed() { print_to(previous_); }

  // Throws the first broken invariant that was printed.
  void check() const {
    const Threads_common::Lock lock;
    const std::string text = text_.str();
    const std::size_t at = text.find("Assertion failed");
    if (at != std::string::npos) throw std::logic_error(text.substr(at, text.find('\n', at) - at));
  }

 private:
  // The update thread prints under the lock.
  static std::streambuf* print_to(std::streambuf* buffer) {
    const Threads_common::Lock lock;
    return std::cout.rdbuf(buffer);
  }

  std::ostringstream text_;
  std::streambuf* previous_;
};

}  // namespace

bool FuzzTarget::run(Sandbox& sandbox, const std::string& input) const {
  const Printed printed;
  start_afresh(sandbox);
  const bool taken = Threads_common::mutex([&] { return attempt([&] { feed(sandbox, input); }); });
  use(sandbox);
  sandbox.context.init();
  printed.check();
  return taken;
}

std::span<const FuzzTarget> fuzz_targets() { return targets; }

}  // namespace velkaro
