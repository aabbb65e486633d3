#include <optional>

#include "common/context/text_file.h"
#include "src/platform/line_reader.h"

namespace velkaro::TextFile {
namespace {

// Reads one line, and carries it out if its section was asked for.
class EntryReader {
 public:
  EntryReader(Workspace& workspace, const ContextSections& sections, std::string_view line)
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
    if (stream_.accept("mv")) return move_ref();
    if (stream_.accept("rule_rem")) return queue(Rules, Init_rule_rem{formula()});
    if (stream_.accept("rule_intr")) return rule<Init_rule_intr>();
    if (stream_.accept("rule_extr")) return rule<Init_rule_extr>();
    if (stream_.accept("wll")) return well();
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

  // Each line's parts are read into locals first, in the order of the line, and only then moved
  // into its update, so that no part that fails to read follows one that owns memory.
  void axiom() {
    Tokens premise = feature();
    stream_.accept(Token::Comma);
    Tokens conclusion = feature();
    queue(ContextSection::Axioms, update::Add_axiom{std::move(premise), std::move(conclusion), {}});
  }

  void move_ref() {
    std::string source = name();
    std::string ref = name();
    Tokens change = log_.print_exactly(Log::of_descr(descr()));
    queue(ContextSection::Extrinsic,
          update::Move_ref{std::move(source), std::move(ref), std::move(change)});
  }

  template <class Rule>
  void rule() {
    Tokens query = formula();
    Tokens change = formula();
    queue(ContextSection::Rules, Rule{std::move(query), std::move(change)});
  }

  void well() {
    std::string well_name = name();
    Tokens query = formula();
    queue(ContextSection::Wells, update::Init_well{std::move(well_name), std::move(query)});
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

struct Line {
  std::size_t number;
  std::string text;
};

// Whether the line holds nothing but blanks, as lines at the end of a file may.
bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r") == text.npos; }

// Whether a line that starts so is bad, however it goes on and however long it is: past its
// blanks, it starts with a byte that begins no token, as most files that are not text do.
bool begins_no_token(std::string_view start) {
  const std::size_t first = start.find_first_not_of(" \t\r");
  if (first == start.npos) return false;
  const auto byte = static_cast<unsigned char>(start[first]);
  return byte < ' ' || byte >= 0x7f;
}

void read_entry(Workspace& workspace, const ContextSections& sections, const std::string& path,
                const Line& line) {
  try {
    EntryReader(workspace, sections, line.text).read();
  } catch (const Error& error) {
    std::string message = path + ", line " + std::to_string(line.number) + ": " + reason_of(error);
    message += message.ends_with('.') ? " " : ". ";
    message +=
        line.number == 1 ? "Nothing was imported." : "Only the lines before it were imported.";
    throw Failure(message);
  }
}

}  // namespace

// Blank lines are ignored at the end of the file, and so are the blanks at the end of its last
// line. So a line is read only once the next one that is not blank has come, or the end. A line
// that cannot be right from its first byte on is read no further than its start.
void read(Workspace& workspace, const ContextSections& sections, const std::string& path) {
  constexpr std::size_t start_size = 64;
  LineReader lines(path, InputFile::Kind::regular);
  std::optional<Line> held;         // the last line that is not blank
  std::optional<Line> first_blank;  // of those after it
  while (!lines.at_end()) {
    const bool hopeless = begins_no_token(lines.start(start_size));
    Line line{lines.line(), hopeless ? std::string(lines.start(start_size)) : lines.take()};
    if (!hopeless && is_blank(line.text)) {
      if (!first_blank) first_blank = std::move(line);
      continue;
    }
    if (held) read_entry(workspace, sections, path, *held);
    if (first_blank) read_entry(workspace, sections, path, *first_blank);  // an empty line fails
    held = std::move(line);
    if (hopeless) break;  // its start is enough for its error
  }
  if (held) {
    held->text.erase(held->text.find_last_not_of(" \t\r") + 1);
    read_entry(workspace, sections, path, *held);
  }
}

}  // namespace velkaro::TextFile
