/*
 * Turns tokens into formulas over features and descriptions, and back. The Boolean structure is
 * left to parse_boolean and print_boolean, which reach the atoms through callbacks; only the atoms
 * themselves, a feature or a bracketed list of features, are read and written here. An increment
 * is parsed into a function that later refines whatever formula is then current.
 */
#include "common/formula/boolean_syntax.h"
#include "common/formula/log.h"
#include "src/support/overloaded.h"

namespace velkaro {

std::optional<Descr> Log::parse_descr(TokenStream& stream) const {
  // The star gives the empty description, which differs from nullopt: that says that no
  // description starts here.
  if (stream.accept(Token::Star)) return Descr{};
  std::optional<Feature> first = feat_.parse(stream);
  if (!first) return std::nullopt;
  Descr d = {std::move(*first)};
  while (stream.accept(Token::Comma)) d.push_back(Syntax::expect(feat_.parse(stream), ""));
  return d;
}

std::optional<Formula> Log::parse(TokenStream& stream) const {
  const auto parse_atom = [this](TokenStream& s) -> std::optional<Atom> {
    if (std::optional<Feature> x = feat_.parse(s)) return std::move(*x);
    if (!s.accept(Token::LeftBracket)) return std::nullopt;
    // With the opening bracket consumed, a missing closing one is an error and no longer nullopt.
    Descr d = Syntax::expect(parse_descr(s), "");
    if (!s.accept(Token::RightBracket)) throw SyntaxError(Syntax::msg_bracket);
    return d;
  };
  return parse_boolean<Atom>(query_keywords, /*terse=*/true, parse_atom, stream);
}

std::optional<std::function<Formula(const Formula&)>> Log::parse_incr(TokenStream& stream) const {
  auto step = parse_refinement(query_keywords, [this](TokenStream& s) { return parse(s); }, stream);
  if (!step) return std::nullopt;
  // The function may outlive this object, so it holds a copy of the log instead of a pointer to
  // it.
  return [log = *this, step = std::move(*step)](const Formula& current) {
    return log.simpl(refine(current, step.first, step.second));
  };
}

Tokens Log::print_descr(const Descr& d) const {
  // parse_descr reads the star back as the empty description.
  if (d.empty()) return {Token::Star};
  Tokens tokens;
  for (const Feature& x : d) {
    // Compares addresses, not values, so that a later feature equal to the first still gets its
    // comma.
    if (&x != &d.front()) tokens.emplace_back(Token::Comma);
    append(tokens, feat_.print(x));
  }
  return tokens;
}

Tokens Log::print_atom(const Atom& atom) const {
  return std::visit(Overloaded{[](Bottom) { return Tokens{Token::Ident{query_keywords.kwd_none}}; },
                               [&](const Feature& x) { return feat_.print(x); },
                               [&](const Descr& d) {
                                 Tokens tokens = {Token::LeftBracket};
                                 append(tokens, print_descr(d));
                                 tokens.emplace_back(Token::RightBracket);
                                 return tokens;
                               }},
                    atom);
}

Tokens Log::print(const Formula& f) const {
  return print_boolean(f, {.keywords = query_keywords, .as_query = false, .exact = false},
                       [this](const Atom& atom) { return print_atom(atom); });
}

Tokens Log::print_exactly(const Formula& f) const {
  const auto print_exact_atom = [this](const Atom& atom) {
    // In parentheses, the "none" of Bottom is a keyword wherever it stands.
    const bool is_bottom = std::holds_alternative<Bottom>(atom);
    return is_bottom ? Syntax::parenthesised(print_atom(atom)) : print_atom(atom);
  };
  return print_boolean(f, {.keywords = query_keywords, .as_query = false, .exact = true},
                       print_exact_atom);
}

}  // namespace velkaro
