/*
 * Translates between text and propositions whose leaves point at lattice nodes. Queries and views
 * go through the same boolean parser and printer, and differ in their keywords and in the signs
 * that a view may put before a feature. Refinements are parsed at once but returned as functions,
 * to be applied to the current proposition later and simplified then. Conversions to formulas and
 * descriptions fetch each feature back from its node.
 */
#include "common/query/query.h"

#include "common/formula/boolean_syntax.h"
#include "common/lattice/placement.h"

namespace velkaro::Query {
namespace {

const Syntax::Keywords view_keywords = {"all", "none", "inter", "minus", "union", "compl"};

Leaf leaf_of(Lattice& lattice, Leaf::Kind kind, const Feature& f) {
  return {kind, lattice.ref(Node::of_formula(lattice, f))};
}

std::optional<Leaf> parse_leaf(Lattice& lattice, Leaf::Kind kind, TokenStream& stream) {
  const std::optional<Feature> f = lattice.feat.parse(stream);
  return f ? std::optional(leaf_of(lattice, kind, *f)) : std::nullopt;
}

std::optional<Leaf> parse_view_leaf(Lattice& lattice, TokenStream& stream) {
  const auto after_sign = [&](Leaf::Kind kind) {
    // After a sign the feature is no longer optional, so a missing one goes through expect.
    // Without a sign, the empty result is simply passed on to the caller.
    return Syntax::expect(parse_leaf(lattice, kind, stream), "");
  };
  if (stream.accept(Token::At)) return after_sign(Leaf::equivalent);
  if (stream.accept(Token::Caret)) return after_sign(Leaf::above);
  return parse_leaf(lattice, Leaf::below, stream);
}

// All stands for "nothing said yet", so it drops out of a disjunction as well.
Prop simpl(const Prop& p) {
  const auto not_ = [](Prop a) {
    if (a.is(Connective::All)) return Prop::None();
    return a.is(Connective::None) ? Prop::All() : Prop::Not(std::move(a));
  };
  // The fold simplifies operands before the connective that joins them. In "f or not none", "not
  // none" first becomes All, which then drops out and leaves f. By plain logic the whole would be
  // All, and adding f to an untouched query could not narrow it.
  const auto without_all = [](auto join) {
    return [join](Prop a, Prop b) {
      if (a.is(Connective::All)) return b;
      if (b.is(Connective::All)) return a;
      return join(std::move(a), std::move(b));
    };
  };
  return prop_fold(p, Prop::All(), Prop::None(), not_, without_all(Prop::And),
                   without_all(Prop::Or), [](const Leaf& leaf) { return Prop(leaf); });
}

template <class Parse>
std::optional<Increment> parse_increment(const Syntax::Keywords& keywords, Parse parse_prop,
                                         Lattice& lattice, TokenStream& stream) {
  auto step =
      parse_refinement(keywords, [&](TokenStream& s) { return parse_prop(lattice, s); }, stream);
  if (!step) return std::nullopt;
  // The function owns the parsed step and needs neither the stream nor the lattice, so it can
  // outlive this call and be applied to whatever proposition is current then. The features were
  // already placed in the lattice during parsing, even if it is never applied.
  return [step = std::move(*step)](const Prop& current) {
    return simpl(refine(current, step.first, step.second));
  };
}

Tokens print_prop(const Lattice& lattice, const Prop& p, const Syntax::Keywords& keywords,
                  bool exact) {
  return print_boolean(p, {keywords, /*as_query=*/true, exact}, [&](const Leaf& leaf) {
    Tokens tokens = lattice.feat.print(lattice.at(leaf.node).f);
    // Mirrors parse_view_leaf: the kind below has no sign, and the other two get theirs in front
    // of the feature.
    if (leaf.kind != Leaf::below) {
      tokens.emplace(tokens.begin(), leaf.kind == Leaf::equivalent ? Token::At : Token::Caret);
    }
    return tokens;
  });
}

// What remains of a conjunction or disjunction that has x as an operand.
std::optional<Prop> other_operand(Prop::Part p, const Prop& x) {
  if (p.connective() != Connective::And && p.connective() != Connective::Or) return std::nullopt;
  // The left side is tried first, so "x and x" loses one operand and yields the other x.
  if (Node::prop_equal(p.left(), x.root())) return p.right().copy();
  if (Node::prop_equal(p.right(), x.root())) return p.left().copy();
  return std::nullopt;
}

}  // namespace

std::optional<Prop> parse(Lattice& lattice, TokenStream& stream) {
  const auto atom = [&](TokenStream& s) { return parse_leaf(lattice, Leaf::below, s); };
  return parse_boolean<Leaf>(query_keywords, /*terse=*/false, atom, stream);
}

std::optional<Prop> parse_view(Lattice& lattice, TokenStream& stream) {
  const auto atom = [&](TokenStream& s) { return parse_view_leaf(lattice, s); };
  return parse_boolean<Leaf>(view_keywords, /*terse=*/false, atom, stream);
}

std::optional<Increment> parse_incr(Lattice& lattice, TokenStream& stream) {
  return parse_increment(query_keywords, parse, lattice, stream);
}

std::optional<Increment> parse_incr_view(Lattice& lattice, TokenStream& stream) {
  return parse_increment(view_keywords, parse_view, lattice, stream);
}

Tokens print(const Lattice& lattice, const Prop& query) {
  return print_prop(lattice, query, query_keywords, /*exact=*/false);
}

Tokens print_view(const Lattice& lattice, const Prop& view) {
  return print_prop(lattice, view, view_keywords, /*exact=*/false);
}

Tokens print_exactly(const Lattice& lattice, const Prop& query) {
  // The query grammar has no signs and parse makes only leaves of kind below, so the other kinds
  // are turned into that one before printing.
  const Prop as_query = query.map([](const Leaf& leaf) { return Leaf{Leaf::below, leaf.node}; });
  return print_prop(lattice, as_query, query_keywords, /*exact=*/true);
}

Prop of_feature(Lattice& lattice, const Feature& f) {
  return Prop(leaf_of(lattice, Leaf::below, f));
}

Prop of_formula(Lattice& lattice, const Formula& f) {
  return f.map([&](const Atom& atom) {
    if (const auto* x = std::get_if<Feature>(&atom)) return leaf_of(lattice, Leaf::below, *x);
    throw InvalidArgument("Query.of_formula: descriptions are not allowed in queries");
  });
}

// The kind of a leaf is dropped: "@f" and "^f" both become the plain feature f. to_descr and
// entails go through here, so they do not tell the kinds apart either.
Formula to_formula(const Lattice& lattice, const Prop& query) {
  return query.map([&](const Leaf& leaf) { return Atom(lattice.at(leaf.node).f); });
}

Descr to_descr(const Lattice& lattice, const Prop& query) {
  return lattice.log.to_descr(to_formula(lattice, query));
}

bool entails(const Lattice& lattice, const Prop& p, const Prop& q) {
  return lattice.log.entails(to_formula(lattice, p), to_formula(lattice, q));
}

// If x is a direct operand of the root, the other operand is the answer. Otherwise the query is
// rebuilt bottom-up on a stack: in "(a and x) or b" the conjunction shrinks to a, and the root is
// put together again as "a or b".
Prop sub(const Prop& query, const Prop& x) {
  if (auto rest = other_operand(query.root(), x)) return std::move(*rest);

  std::vector<Prop> operands;
  const auto pop = [&] {
    Prop last = std::move(operands.back());
    operands.pop_back();
    return last;
  };
  const auto without_x = [&](Prop::Part p) {
    const Connective connective = p.connective();
    if (connective == Connective::And || connective == Connective::Or) {
      // Both results are popped before looking for x, since they lie on the stack even when they
      // are not used. Leaving them there would hand the wrong operands to the enclosing
      // connective.
      Prop left = pop();
      Prop right = pop();
      if (auto rest = other_operand(p, x)) return std::move(*rest);
      return (connective == Connective::And ? Prop::And : Prop::Or)(std::move(left),
                                                                    std::move(right));
    }
    if (connective == Connective::All || connective == Connective::None) return p.copy();
    // Built before the comparison for the same reason: a negation has to take its operand off the
    // stack even if All replaces it. A query that is just the feature x ends up as All.
    Prop rebuilt = connective == Connective::Not ? Prop::Not(pop()) : p.copy();
    return Node::prop_equal(p, x.root()) ? Prop::All() : std::move(rebuilt);
  };
  query.for_each_part([&](Prop::Part p) { operands.push_back(without_x(p)); });
  return simpl(operands.back());
}

}  // namespace velkaro::Query
