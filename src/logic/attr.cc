#include "src/logic/attr.h"

#include <set>

#include "src/logic/term.h"
#include "src/support/text.h"

namespace velkaro::Attr {
namespace {

bool is_among(std::string_view word, std::span<const std::string_view> words) {
  return std::ranges::find(words, word) != words.end();
}

// Tokens do not always come from the lexer, and a name that it would not give cannot be saved.
bool reads_back(std::string_view name) {
  return !name.empty() && is_lower(name.front()) && std::ranges::all_of(name, is_word_character);
}

std::optional<Formula> formula_of(const Tokens& condition) {
  TokenStream stream = Syntax::of_list(condition);
  return parse(Param{}, stream);
}

// f and all that can be reached from it through conditions of one kind. Each term is looked at
// once, however many ways lead to it.
std::set<Formula> closure(const Formula& f, const LSet<Tokens>& (*conditions)(const std::string&)) {
  std::set<Formula> reached = {f};
  std::vector<const Formula*> waiting = {&*reached.begin()};
  while (!waiting.empty()) {
    const Formula& next = *waiting.back();
    waiting.pop_back();
    if (!next.is_term) continue;
    for (const Tokens& condition : conditions(next.name)) {
      const std::optional<Formula> g = formula_of(condition);
      if (g && !reached.contains(*g)) waiting.push_back(&*reached.insert(*g).first);
    }
  }
  return reached;
}

// Removes the necessary conditions of a term that pass the test, all tested before any is removed.
void withdraw(const std::string& term, const auto& test) {
  std::vector<Tokens> withdrawn;
  std::ranges::copy_if(Term::get_necs(term), std::back_inserter(withdrawn), test);
  for (const Tokens& condition : withdrawn) Term::del_nec(term, condition);
}

LSet<Formula> feature_set(const Formula& f) {
  const std::set<Formula> above = closure(f, Term::get_necs);
  return LSet<Formula>::of_list({above.begin(), above.end()});
}

}  // namespace

bool Base::entails(const Formula& f, const Formula& g) {
  if (f == g) return true;
  if (!f.is_term && !g.is_term) return false;

  const std::set<Formula> above_f = closure(f, Term::get_necs);
  if (above_f.contains(g)) return true;
  // Links between terms go both ways, so only a plain name (those come first) can still lead to g.
  if (above_f.begin()->is_term) return false;
  return std::ranges::any_of(closure(g, Term::get_sufs),
                             [&](const Formula& below_g) { return above_f.contains(below_g); });
}

Logic::Flagged<Formula> Base::features(const Formula& f) {
  if (!f.is_term) return {{true, f}};
  Logic::Flagged<Formula> result;
  for (const Formula& g : feature_set(f)) result.emplace_back(true, g);
  return result;
}

Logic::TermNames Base::axiom(const Formula& f, const std::optional<Formula>& g) {
  if (!f.is_term) return {};
  if (!g) {
    withdraw(f.name, [](const Tokens&) { return true; });
    return {f.name};
  }
  if (!g->is_term || entails(*g, f)) return {};

  // The new condition takes the place of those that it loosens, or else of those that it sharpens.
  const bool loosens = entails(f, *g);
  withdraw(f.name, [&](const Tokens& condition) {
    const std::string* term = Term::single_term(condition);
    if (term == nullptr) return false;
    const Formula old{true, *term};
    return loosens ? entails(old, *g) : entails(*g, old);
  });
  Term::add_nec(f.name, print(*g));
  return {f.name};
}

std::vector<Formula> Base::gen(const Formula& f, const Formula& g,
                               const std::vector<Formula>& known) {
  std::vector<Formula> result = known;
  for (const Formula& common : feature_set(f).inter(feature_set(g))) {
    if (Logic::is_known<Base>(common, result)) continue;
    std::erase_if(result, [&](const Formula& other) { return entails(common, other); });
    result.push_back(common);
    result = Logic::as_set(std::move(result));
  }
  return result;
}

Tokens Base::print(const Formula& f) {
  Tokens tokens;
  tokens.push_back(f.is_term ? Token(Token::Term{f.name}) : Token(Token::Ident{f.name}));
  return tokens;
}

std::optional<Tokens> Base::parse_compact(TokenStream& stream) {
  const auto string = stream.take<Token::String>();
  if (!string) return std::nullopt;
  Tokens tokens;
  for (const char c : string->text) {
    if (is_letter(c)) append(tokens, print({is_upper(c), std::string(1, c)}));
    if (c == ' ' || c == '\t' || c == '\n') tokens.emplace_back(Token::Term{"_"});
  }
  return tokens;
}

std::optional<Formula> parse(const Param& param, TokenStream& stream) {
  if (const auto* ident = stream.peek_as<Token::Ident>()) {
    if (!param.names.empty() && !is_among(ident->text, param.names)) return std::nullopt;
    if (is_among(ident->text, Syntax::reserved) || !reads_back(ident->text)) return std::nullopt;
    return Formula{false, stream.take<Token::Ident>()->text};
  }
  const auto* term = stream.peek_as<Token::Term>();
  if (term == nullptr || is_among(term->text, Syntax::reserved)) return std::nullopt;
  return Formula{true, stream.take<Token::Term>()->text};
}

}  // namespace velkaro::Attr
