#include "src/logic/intpow.h"

#include "src/syntax/lexer.h"

namespace velkaro {
namespace {

// With no digit left to open, more stars leave m as it is.
bool has_digits(std::int64_t m) { return m != 0 && m != -1; }

// Rounds down, so that the coarser formula holds the finer one below zero too.
OpenInteger coarser(OpenInteger x) { return {x.m / 10 - (x.m % 10 < 0 ? 1 : 0), x.p + 1}; }

// The leading part of x when it is written with at least p stars.
std::int64_t leading_part(OpenInteger x, std::size_t p) {
  while (x.p < p && has_digits(x.m)) x = coarser(x);
  return x.m;
}

}  // namespace

bool Intpow::entails(const Formula& x, const Formula& y) {
  return x.p <= y.p && leading_part(x, y.p) == y.m;
}

Logic::Flagged<OpenInteger> Intpow::features(const Formula& x) {
  Logic::Flagged<Formula> chain = {{true, x}};
  while (has_digits(chain.back().second.m)) chain.emplace_back(true, coarser(chain.back().second));
  return chain;
}

std::optional<OpenInteger> Intpow::parse(TokenStream& stream) {
  try {
    const auto number = stream.take<Token::Int>();
    if (!number) return std::nullopt;
    Formula x{number->value};
    while (stream.accept(Token::Star)) ++x.p;
    return x;
  } catch (const Lexer::IntegerTooLarge&) {
    throw SyntaxError("Syntax error: the number is too large");
  }
}

Tokens Intpow::print(const Formula& x) {
  Tokens tokens(1 + x.p, Token::Star);
  tokens.front() = Token::Int{x.m};
  return tokens;
}

Logic::Sequence<OpenInteger> Intpow::simpl(const Formula& x) {
  if (x.m > -10 && x.m < 10) return Default::simpl(x);
  return Logic::sequence_of<Formula>({coarser(x)});
}

int Intpow::compare(const Formula& x, const Formula& y) {
  const std::int64_t a = leading_part(x, y.p);
  const std::int64_t b = leading_part(y, x.p);
  return a < b ? -1 : a > b ? 1 : 0;
}

// The sign, the length of the whole number, and its known digits. For a negative m these are the
// digits of -1 - m, which loses its last one just as a positive m does.
void Intpow::need(const Formula& x, std::string& key) {
  if (!has_digits(x.m)) return;
  const std::string digits = std::to_string(x.m < 0 ? -1 - x.m : x.m);
  key += x.m < 0 ? '-' : '+';
  key += static_cast<char>(digits.size() + x.p);
  key += digits;
}

}  // namespace velkaro
