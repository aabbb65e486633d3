/*
 * Turns text into one to three numbers, year first, and prints them back as day, month name and
 * year. Parsing tries an absolute date and turns to the relative words only when it finds neither
 * a number nor a month name. Those words are resolved against the local clock, so their result
 * depends on the moment of reading. One table of month names serves both directions.
 */
#include "src/logic/date.h"

#include <chrono>

#include "src/platform/platform.h"

namespace velkaro {
namespace {

namespace chrono = std::chrono;

constexpr std::array<std::string_view, 12> month_names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};

struct Shift {
  std::string_view word;      // before a unit
  std::string_view day_word;  // alone
  int by;
};
constexpr std::array<Shift, 3> shifts = {
    {{"this", "today", 0}, {"next", "tomorrow", 1}, {"last", "yesterday", -1}}};

chrono::year_month_day today() {
  const std::tm now = local_time();
  // std::tm counts years from 1900 and months from 0, so 105 and 0 mean January 2005.
  return chrono::year(1900 + now.tm_year) / (now.tm_mon + 1) / now.tm_mday;
}

// Counts in calendar days, since around a change of the clocks a day is not 24 hours long.
Granules day_from_now(int shift) {
  const chrono::year_month_day day = chrono::sys_days(today()) + chrono::days(shift);
  return {int{day.year()}, unsigned{day.month()}, unsigned{day.day()}};
}

Granules month_from_now(int shift) {
  // From 31 jan, a shift of 1 gives 31 feb, which no calendar has, but only the year and month are
  // read from it.
  const chrono::year_month_day day = today() + chrono::months(shift);
  return {int{day.year()}, unsigned{day.month()}};
}

std::optional<Granules> parse_relative(TokenStream& stream) {
  for (const Shift& shift : shifts) {
    if (stream.accept(shift.day_word)) return day_from_now(shift.by);
    if (!stream.accept(shift.word)) continue;
    if (stream.accept("day")) return day_from_now(shift.by);
    if (stream.accept("month")) return month_from_now(shift.by);
    if (stream.accept("year")) return Granules{int{today().year()} + shift.by};
    // The first word is already taken from the stream, so returning null here would lose it.
    throw SyntaxError("Syntax error: 'day', 'month' or 'year' expected after '" +
                      std::string(shift.word) + "'");
  }
  return std::nullopt;
}

std::optional<int> parse_month(TokenStream& stream) {
  for (int month = 1; const std::string_view name : month_names) {
    if (stream.accept(name)) return month;
    ++month;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Granules> Date::parse(TokenStream& stream) {
  const auto number = stream.take<Token::Int>();
  const auto month = parse_month(stream);
  // A number without a month name after it is a year, not a day.
  if (!month) return number ? Granules{number->value} : parse_relative(stream);

  const auto year = stream.take<Token::Int>();
  if (!year) {
    throw SyntaxError("Syntax error: year expected after: " +
                      (number ? std::to_string(number->value) + " " : "") +
                      std::string(month_names[*month - 1]));
  }
  Granules date = {year->value, *month};
  // The day is read first but stored last: 12 jan 2005 becomes 2005, 1, 12.
  if (number) date.refine(number->value);
  return date;
}

Tokens Date::print(const Formula& date) {
  const auto parts = date.parts();
  Tokens tokens;
  if (parts.size() > 2) append(tokens, {Token::Int{parts[2]}, Token::PP_blank});
  if (parts.size() > 1) {
    // Months count from 1 and the table from 0; at() throws for a month outside 1 to 12.
    append(tokens, {Token::Ident{std::string(month_names.at(parts[1] - 1))}, Token::PP_blank});
  }
  tokens.emplace_back(Token::Int{parts[0]});
  return tokens;
}

}  // namespace velkaro
