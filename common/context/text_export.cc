#include "common/context/text_file.h"
#include "common/lattice/traversals.h"
#include "src/platform/files.h"
#include "src/syntax/printer.h"

namespace velkaro::TextFile {
namespace {

Tokens quoted(std::string text) { return {Token::String{std::move(text)}}; }

// Whether a parser would read on from the first part into the second, as it does in: title is
template <class Parser>
bool run_together(Parser parser, Tokens first, const Tokens& second) {
  append(first, second);
  TokenStream stream = Syntax::of_list(std::move(first));
  try {
    parser(stream);
  } catch (const SyntaxError&) {
    return true;
  }
  return Syntax::list_of_stream(stream).size() != Syntax::length(second);
}

// Writes its lines to the file a piece at a time, so that a large context is never in memory twice.
class Exporter {
 public:
  Exporter(Workspace& workspace, FileReplacement& file)
      : w_(workspace),
        lattice_(workspace.lattice()),
        feat_(lattice_.feat),
        log_(lattice_.log),
        file_(file) {}

  void finish() {
    file_.write(text_);
    file_.commit();
  }

  // A source that memory cut short is named all the same, and its objects are not listed: read
  // again, it brings them in once each, and what they missed too, as soon as there is room.
  void sources() {
    for (const auto& [name, entry] : w_.sources.entries()) {
      if (w_.sources.is_announced(entry)) continue;
      line("src", quoted(name), log_.print_exactly(entry.location));
    }
  }

  void axioms() {
    for (const AxiomList::Axiom& axiom : w_.axioms.essential(feat_)) {
      Tokens premise = feat_.print(axiom.premise);
      const Tokens conclusion = feat_.print(axiom.conclusion);
      if (run_together([&](TokenStream& s) { feat_.parse(s); }, premise, conclusion)) {
        premise.emplace_back(Token::Comma);
      }
      line("axiom", premise, conclusion);
    }
  }

  void extrinsic() {
    w_.history.extent().iter([&](ObjectId o) {
      const std::optional<SourceRef>& part = w_.objects.get_source_ref(o);
      if (!part) {
        line("mk", log_.print_descr(w_.objects.get_descr(o)));
      } else if (const Descr& extr = w_.objects.get_extr(o); !extr.empty()) {
        line("mv", quoted(part->source->url()), quoted(part->source->fresh_ref(part->ref)),
             log_.print_descr(extr));
      }
    });
  }

  void rules() {
    for (const auto& [query, change] : UserRules::list(lattice_)) {
      Tokens first = Query::print_exactly(lattice_, query);
      if (change.what == ChangeKind::Rem) {
        line("rule_rem", first);
        continue;
      }
      Tokens second = Query::print_exactly(lattice_, change.query);
      if (run_together([&](TokenStream& s) { log_.parse(s); }, first, second)) {
        first = Syntax::parenthesised(std::move(first));
        second = Syntax::parenthesised(std::move(second));
      }
      line(change.what == ChangeKind::Intr ? "rule_intr" : "rule_extr", first, second);
    }
  }

  void features() {
    Node::fold(lattice_, lattice_.top(), [&](const LatticeNode& n) -> const NodeSet& {
      const ViewState state = Node::pred_of_view(*lattice_.features_view, n.id);
      line(state.holds ? "show" : "hide", feat_.print(n.f));
      return state.below_may_hold ? n.sub : Node::nowhere;
    });
  }

  void wells() {
    for (const auto& [name, entry] : w_.wells.entries()) {
      line("wll", quoted(name), Query::print_exactly(lattice_, entry.rule->query));
    }
  }

 private:
  template <class... Parts>
  void line(std::string_view keyword, const Parts&... parts) {
    text_ += keyword;
    (Syntax::append_text(text_ += ' ', parts), ...);
    text_ += '\n';
    if (text_.size() >= piece_size) {
      file_.write(text_);
      text_.clear();
    }
  }

  static constexpr std::size_t piece_size = 1 << 20;

  Workspace& w_;
  Lattice& lattice_;
  const Feat& feat_;
  const Log& log_;
  FileReplacement& file_;
  std::string text_;  // not yet written
};

}  // namespace

void write(Workspace& workspace, const ContextSections& sections, const std::string& path) {
  FileReplacement file(path);
  Exporter exporter(workspace, file);
  if (includes(sections, ContextSection::Sources)) exporter.sources();
  if (includes(sections, ContextSection::Axioms)) exporter.axioms();
  if (includes(sections, ContextSection::Extrinsic)) exporter.extrinsic();
  if (includes(sections, ContextSection::Rules)) exporter.rules();
  if (includes(sections, ContextSection::Features)) exporter.features();
  if (includes(sections, ContextSection::Wells)) exporter.wells();
  exporter.finish();
}

}  // namespace velkaro::TextFile
