// Reading and printing Boolean combinations, for every language that has them.
#pragma once

#include <variant>
#include <vector>

#include "common/formula/boolean.h"
#include "src/syntax/prop_parser.h"

namespace velkaro {

inline const Syntax::Keywords query_keywords = {"all", "none", "and", "except", "or", "not"};

template <class Atom, class ParseAtom>
std::optional<Boolean<Atom>> parse_boolean(const Syntax::Keywords& keywords, bool terse,
                                           ParseAtom parse_atom, TokenStream& stream) {
  using B = Boolean<Atom>;
  const auto atom = [&](TokenStream& s) -> std::optional<B> {
    std::optional<Atom> parsed = parse_atom(s);
    return parsed ? std::optional(B(std::move(*parsed))) : std::nullopt;
  };
  return Syntax::parse_prop<B>({keywords, B::All(), B::None(), B::Not, B::And, B::Or, atom, terse},
                               stream);
}

// How a formula changes the current one, by the keyword in front of it.
enum class Refinement { conjoin, exclude, disjoin };

// Reads a formula, with or without a keyword in front.
template <class Parse>
auto parse_refinement(const Syntax::Keywords& keywords, Parse parse, TokenStream& stream)
    -> std::optional<std::pair<Refinement, typename decltype(parse(stream))::value_type>> {
  const auto after_keyword = [&](Refinement how) {
    return std::pair(how, Syntax::expect(parse(stream), ""));
  };
  if (stream.accept(keywords.kwd_and)) return after_keyword(Refinement::conjoin);
  if (stream.accept(keywords.kwd_or)) return after_keyword(Refinement::disjoin);
  if (stream.accept(keywords.kwd_andnot) || stream.accept(keywords.kwd_not)) {
    return after_keyword(Refinement::exclude);
  }
  auto formula = parse(stream);
  if (!formula) return std::nullopt;
  return std::pair(Refinement::conjoin, std::move(*formula));
}

template <class B>
B refine(B current, Refinement how, B by) {
  if (how == Refinement::disjoin) return B::Or(std::move(current), std::move(by));
  return B::And(std::move(current), how == Refinement::exclude ? B::Not(std::move(by)) : by);
}

struct PrintStyle {
  const Syntax::Keywords& keywords;
  // Whether "a and not b" is written "a except b", and lines break before a keyword, not after it.
  bool as_query;
  // "all" and "none" are keywords only where a whole formula starts, so "all and x" reads back as
  // "all". An exact text guards against that, and always reads back with the same meaning.
  bool exact;
};

template <class Atom, class PrintAtom>
class BooleanPrinter {
 public:
  BooleanPrinter(const PrintStyle& style, PrintAtom print_atom)
      : style_(style), words_(style.keywords), print_atom_(std::move(print_atom)) {}

  Tokens print(const Boolean<Atom>& formula) && {
    alone_ = formula.is(Connective::All) || formula.is(Connective::None);
    to_do_.push_back(Operand{formula.root(), and_level});
    while (!to_do_.empty()) {
      Task task = std::move(to_do_.back());
      to_do_.pop_back();
      if (const auto* operand = std::get_if<Operand>(&task)) {
        print_part(operand->part, operand->level);
      } else {
        append(tokens_, std::get<Tokens>(std::move(task)));
      }
    }
    return std::move(tokens_);
  }

 private:
  using Part = typename Boolean<Atom>::Part;

  // The higher the level, the less tightly it binds.
  static constexpr int fact_level = 1;
  static constexpr int or_level = 2;
  static constexpr int and_level = 3;

  struct Operand {
    Part part;
    int level;
  };
  using Task = std::variant<Tokens, Operand>;

  void print_part(Part x, int level) {
    switch (x.connective()) {
      case Connective::All:
        return constant(words_.kwd_all);
      case Connective::None:
        return constant(words_.kwd_none);
      case Connective::Atom:
        return atom(print_atom_(x.atom()));
      case Connective::Not:
        negation();
        return to_do_.push_back(Operand{x.operand(), fact_level});
      case Connective::Or:
        return infix(level, {x.left(), or_level}, words_.kwd_or, {x.right(), or_level});
      case Connective::And:
        if (style_.as_query && x.right().connective() == Connective::Not) {
          return infix(level, {x.left(), and_level}, words_.kwd_andnot,
                       {x.right().operand(), fact_level});
        }
        return infix(level, {x.left(), and_level}, words_.kwd_and, {x.right(), and_level});
    }
  }

  void negation() { append(tokens_, {Token::Ident{words_.kwd_not}, Token::PP_blank}); }

  void constant(const std::string& keyword) {
    const int level = style_.exact && !alone_ ? and_level : fact_level;
    append(tokens_, Syntax::add_par(fact_level, level, {Token::Ident{keyword}}));
  }

  // An attribute that is called "all" or "none" is read as one only after a keyword such as "not".
  void atom(Tokens printed) {
    if (style_.exact && !printed.empty() &&
        (printed[0].is_ident(words_.kwd_all) || printed[0].is_ident(words_.kwd_none))) {
      negation();
      negation();
    }
    append(tokens_, std::move(printed));
  }

  void infix(int level, Operand left, const std::string& keyword, Operand right) {
    if (left.level > level) {
      tokens_.emplace_back(Token::LeftPar);
      to_do_.push_back(Tokens{Token(Token::RightPar)});
    }
    to_do_.push_back(right);
    to_do_.push_back(Tokens{style_.as_query ? Token::PP_space : Token::PP_blank,
                            Token::Ident{keyword},
                            style_.as_query ? Token::PP_blank : Token::PP_space});
    to_do_.push_back(left);
  }

  const PrintStyle& style_;
  const Syntax::Keywords& words_;
  PrintAtom print_atom_;
  bool alone_ = false;
  std::vector<Task> to_do_;  // the next one last
  Tokens tokens_;
};

template <class Atom, class PrintAtom>
Tokens print_boolean(const Boolean<Atom>& formula, const PrintStyle& style, PrintAtom print_atom) {
  return BooleanPrinter<Atom, PrintAtom>(style, std::move(print_atom)).print(formula);
}

}  // namespace velkaro
