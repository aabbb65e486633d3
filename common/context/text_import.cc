#include "common/context/text_file.h"
#include "src/platform/files.h"

namespace velkaro::TextFile {
namespace {

// Reads one line, and carries it out if its section was asked for.
class LineReader {
 public:
  LineReader(Workspace& workspace, const ContextSections& sections, std::string_view line)
      : w_(workspace),
        lattice_(workspace.lattice()),
        log_(lattice_.log),
        sections_(sections),
        stream_(Syntax::from_string(std::string(line))) {}

  void read() {
    using enum ContextSection;
    using namespace update;
    if (stream_.accept("show")) return queue(Features, Add_feature{feature()});
    if (stream_.accept("hide")) return queue(Features, Del_feature{feature()});
    if (stream_.accept("src")) return source();
    if (stream_.accept("axiom")) return axiom();
    if (stream_.accept("mk")) return object();
    if (stream_.accept("mv")) {
      return queue(Extrinsic, Move_ref{name(), name(), log_.print_exactly(Log::of_descr(descr()))});
    }
    if (stream_.accept("rule_rem")) return queue(Rules, Init_rule_rem{formula()});
    if (stream_.accept("rule_intr")) return queue(Rules, Init_rule_intr{formula(), formula()});
    if (stream_.accept("rule_extr")) return queue(Rules, Init_rule_extr{formula(), formula()});
    if (stream_.accept("wll")) return queue(Wells, Init_well{name(), formula()});
    throw SyntaxError(stream_.at_end() ? "the line is empty" : "unknown keyword");
  }

 private:
  void queue(ContextSection section, Update update) {
    if (includes(sections_, section)) w_.pending.push(std::move(update));
  }

  void source() {
    const std::string location = name();
    const Prop query = Syntax::expect(Query::parse(lattice_, stream_), "a query is missing");
    if (includes(sections_, ContextSection::Sources)) w_.sources.init(nullptr, location, query);
  }

  void axiom() {
    Tokens premise = feature();
    stream_.accept(Token::Comma);
    queue(ContextSection::Axioms, update::Add_axiom{std::move(premise), feature(), ""});
  }

  void object() {
    Tokens printed = log_.print_descr(descr());
    if (!includes(sections_, ContextSection::Extrinsic)) return;
    w_.pending.push(update::Make_obj{Oid::alloc(), std::move(printed)});
  }

  std::string name() {
    return Syntax::expect(stream_.take<Token::String>(), "a name in quotes is missing").text;
  }
  Tokens feature() {
    return lattice_.feat.print(
        Syntax::expect(lattice_.feat.parse(stream_), "a feature is missing"));
  }
  Descr descr() { return Syntax::expect(log_.parse_descr(stream_), "a description is missing"); }
  Tokens formula() {
    return log_.print_exactly(Syntax::expect(log_.parse(stream_), "a query is missing"));
  }

  Workspace& w_;
  Lattice& lattice_;
  const Log& log_;
  const ContextSections& sections_;
  TokenStream stream_;
};

std::string_view take_line(std::string_view& text) {
  std::string_view line = text.substr(0, text.find('\n'));
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

void read(Workspace& workspace, const ContextSections& sections, const std::string& path) {
  const std::string contents = read_file(path);
  std::string_view rest(contents.data(), contents.find_last_not_of(" \t\r\n") + 1);
  for (std::size_t number = 1; !rest.empty(); ++number) {
    try {
      LineReader(workspace, sections, take_line(rest)).read();
    } catch (const Error& error) {
      throw Failure(path + ", line " + std::to_string(number) + ": " + reason_of(error));
    }
  }
}

}  // namespace velkaro::TextFile
