/*
 * Reads a time of day from tokens and prints one as numbers with colons between them. The first
 * token picks the form: a number may be followed by minutes and seconds, while a word gives a
 * fixed time or one taken from the local clock. Where no time begins, parse returns nothing, but
 * once the first token has been accepted, a missing or out-of-range part is a SyntaxError.
 */
#include "src/logic/time.h"

#include "src/platform/platform.h"
#include "src/syntax/printer.h"

namespace velkaro {
namespace {

std::string text_of(const Granules& time) { return Syntax::stringizer(Time::print(time)); }

void check_last_part(const Granules& time, const std::string& unit, int max) {
  // Only the last part is looked at, so this has to run after each part is added and before the
  // next.
  if (time.parts().back() >= 0 && time.parts().back() <= max) return;
  throw SyntaxError("Syntax error: out of range " + unit + " (0.." + std::to_string(max) +
                    "), in: " + text_of(time));
}

Granules parse_after_hour(std::int64_t hour, TokenStream& stream) {
  Granules time = {hour};
  check_last_part(time, "hour", 23);
  if (stream.accept("h")) return time;

  for (const std::string unit : {"minutes", "seconds"}) {
    if (!stream.accept(Token::Colon)) break;
    const auto number = stream.take<Token::Int>();
    if (!number) {
      throw SyntaxError("Syntax error: " + unit + " expected after: " + text_of(time) + ":");
    }
    time.refine(number->value);
    check_last_part(time, unit, 59);
  }
  return time;
}

Granules now() {
  const std::tm time = local_time();
  // tm_sec can be 60 in a leap second, which is beyond the 59 that parsing accepts.
  return {time.tm_hour, time.tm_min, std::min(time.tm_sec, 59)};
}

Granules parse_after_this(TokenStream& stream) {
  if (stream.accept("sec")) return now();
  if (stream.accept("min")) return now().coarser();
  if (stream.accept("hour")) return now().coarser().coarser();
  throw SyntaxError("Syntax error: 'sec', 'min' or 'hour' expected after 'this'");
}

Granules parse_shifted_hour(const std::string& word, int shift, TokenStream& stream) {
  // Adding 24 keeps the sum from going negative: at hour 0, "last" gives (0 + 24 - 1) % 24 = 23,
  // and at 23, "next" gives 48 % 24 = 0.
  if (stream.accept("hour")) return {(local_time().tm_hour + 24 + shift) % 24};
  throw SyntaxError("Syntax error: 'hour' expected after '" + word + "'");
}

}  // namespace

std::optional<Granules> Time::parse(TokenStream& stream) {
  if (const auto hour = stream.take<Token::Int>()) return parse_after_hour(hour->value, stream);
  if (stream.accept("now")) return now();
  if (stream.accept("noon")) return Granules{12, 0, 0};
  if (stream.accept("midnight")) return Granules{0, 0, 0};
  if (stream.accept("this")) return parse_after_this(stream);
  if (stream.accept("next")) return parse_shifted_hour("next", 1, stream);
  if (stream.accept("last")) return parse_shifted_hour("last", -1, stream);
  return std::nullopt;
}

Tokens Time::print(const Formula& time) {
  Tokens tokens;
  for (const std::int64_t part : time.parts()) {
    if (!tokens.empty()) tokens.emplace_back(Token::Colon);
    tokens.emplace_back(Token::Int{part});
  }
  return tokens;
}

}  // namespace velkaro
