// The parser of Boolean formulas, which formulas, queries and views configure with their keywords:
//
//   prop  = "all" | "none" | term suite
//   suite = "and" prop | "except" fact suite | nothing
//   term  = fact | fact "or" term
//   fact  = "(" prop ")" | "not" fact | atom
//
// Chains nest to the right. They are read in loops and may be of any length; only parentheses and
// negations recurse, and no deeper than max_nesting.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/syntax/parsing.h"

namespace velkaro::Syntax {

inline constexpr int max_nesting = 500;

struct Keywords {
  std::string kwd_all;
  std::string kwd_none;
  std::string kwd_and;
  std::string kwd_andnot;
  std::string kwd_or;
  std::string kwd_not;
};

// What a language supplies: its keywords, its two constants, and functions that combine
// propositions and read an atom. parse_atom has to return nothing, with nothing consumed, when no
// atom starts, because parse_fact passes that answer on as its own.
template <class P>
struct prop_syntax : Keywords {
  P all;
  P none;
  std::function<P(P)> mk_not;
  std::function<P(P, P)> mk_and;
  std::function<P(P, P)> mk_or;
  std::function<std::optional<P>(TokenStream&)> parse_atom;
  // A terse language has no message for a missing operand.
  bool terse = false;
};

inline std::string wrong_prop(const Keywords& c, const std::string& after) {
  return "Syntax error: '(', '" + c.kwd_not + "', '" + c.kwd_all + "', '" + c.kwd_none +
         "' or atom expected after '" + after + "'";
}

// Names no constants, because none may follow "or", "except" or "not" unless it is in parentheses.
inline std::string wrong_fact(const Keywords& c, const std::string& after) {
  return "Syntax error: '(', '" + c.kwd_not + "' or atom expected after '" + after + "'";
}

inline std::string wrong_term(const Keywords& c, const std::string& after) {
  return wrong_fact(c, after);
}

// Recursive descent with one method for each rule. The syntax and the stream are held by reference
// and must outlive the parser.
template <class P>
class PropParser {
 public:
  PropParser(const prop_syntax<P>& syntax, TokenStream& stream) : c_(syntax), stream_(stream) {}

  std::optional<P> parse_prop() {
    // A constant takes no suite: in "all and x", "and x" stays on the stream for the caller.
    if (auto constant = parse_constant()) return constant;
    std::optional<P> term = parse_term();
    return term ? std::optional(parse_suite(std::move(*term))) : std::nullopt;
  }

  // Collects the operands in a loop and nests them at the end: "a and b except c" becomes and(a,
  // and(b, not(c))).
  P parse_suite(P first) {
    std::vector<P> operands;
    operands.push_back(std::move(first));
    while (true) {
      if (stream_.accept(c_.kwd_andnot)) {
        operands.push_back(c_.mk_not(operand(parse_fact(), wrong_fact, c_.kwd_andnot)));
      } else if (!stream_.accept(c_.kwd_and)) {
        break;
      } else if (auto constant = parse_constant()) {
        // A constant also ends the chain, since the rest after "and" is a whole proposition and a
        // constant is complete by itself.
        operands.push_back(std::move(*constant));
        break;
      } else {
        operands.push_back(operand(parse_term(), wrong_prop, c_.kwd_and));
      }
    }
    return nest(std::move(operands), c_.mk_and);
  }

  // Terms are the operands of "and", so "or" binds more tightly: "a and b or c" becomes and(a,
  // or(b, c)).
  std::optional<P> parse_term() {
    std::optional<P> fact = parse_fact();
    return fact ? std::optional(parse_term_suite(std::move(*fact))) : std::nullopt;
  }

  P parse_term_suite(P first) {
    std::vector<P> operands;
    operands.push_back(std::move(first));
    while (stream_.accept(c_.kwd_or)) {
      operands.push_back(operand(parse_fact(), wrong_term, c_.kwd_or));
    }
    return nest(std::move(operands), c_.mk_or);
  }

  std::optional<P> parse_fact() {
    const bool parenthesised = stream_.accept(Token::LeftPar);
    if (!parenthesised && !stream_.accept(c_.kwd_not)) return c_.parse_atom(stream_);

    // Counts the open parentheses and negations together, which bounds the recursion: the 500th
    // level is accepted and the 501st throws.
    if (++depth_ > max_nesting) throw SyntaxError("Syntax error: the text is nested too deeply");
    // A negation covers one fact, so "not a or b" becomes or(not(a), b).
    P fact = parenthesised ? parse_parenthesised()
                           : c_.mk_not(operand(parse_fact(), wrong_fact, c_.kwd_not));
    --depth_;
    return fact;
  }

 private:
  std::optional<P> parse_constant() {
    if (stream_.accept(c_.kwd_all)) return c_.all;
    if (stream_.accept(c_.kwd_none)) return c_.none;
    return std::nullopt;
  }

  P parse_parenthesised() {
    P inner = operand(parse_prop(), wrong_prop, "(");
    if (stream_.accept(Token::RightPar)) return inner;
    throw SyntaxError(c_.terse ? msg_paren : "Syntax error: missing ')' after proposition");
  }

  // The message comes as a function, so that its text is put together only when the operand is
  // missing.
  P operand(std::optional<P> parsed, const auto& message, const std::string& after) const {
    if (!parsed) throw SyntaxError(c_.terse ? "" : message(c_, after));
    return std::move(*parsed);
  }

  // Folds from the back: a, b, c gives combine(a, combine(b, c)). There must be at least one
  // operand, which the callers ensure by pushing the first before their loop; a single one is
  // returned without a call of combine.
  static P nest(std::vector<P> operands, const std::function<P(P, P)>& combine) {
    P nested = std::move(operands.back());
    for (auto left = operands.rbegin() + 1; left != operands.rend(); ++left) {
      nested = combine(std::move(*left), std::move(nested));
    }
    return nested;
  }

  const prop_syntax<P>& c_;
  TokenStream& stream_;
  int depth_ = 0;
};

template <class P>
std::optional<P> parse_prop(const prop_syntax<P>& syntax, TokenStream& stream) {
  return PropParser<P>(syntax, stream).parse_prop();
}

}  // namespace velkaro::Syntax
