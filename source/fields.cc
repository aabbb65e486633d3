#include "source/fields.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "src/support/overloaded.h"
#include "src/support/text.h"

namespace velkaro {

Vlist Vlist::of(const std::vector<std::string>& strings) {
  return strings.empty() ? Vlist() : Vlist{join(strings, ", ")};
}

namespace Fields {
namespace {

Token::Ident identifier(std::string name) {
  for (char& c : name) c = is_word_character(c) ? to_lower(c) : '_';
  return {std::move(name)};
}

template <class... Cases>
void push(Tokens& tokens, Cases&&... cases) {
  (tokens.emplace_back(std::forward<Cases>(cases)), ...);
}

void append_field(Tokens& tokens, Field field) {
  using Int = Token::Int;
  constexpr auto blank = Token::PP_blank;
  if (!std::holds_alternative<Vatom>(field.value)) push(tokens, identifier(std::move(field.name)));
  std::visit(Overloaded{
                 [](Vflag) {},
                 [&](Vatom& atom) { push(tokens, Token::Term{std::move(atom.term)}); },
                 [&](Vlist& list) {
                   if (!list.text) return;
                   push(tokens, blank, Token::Ident{"is"}, blank,
                        Token::String{std::move(*list.text)});
                 },
                 [&](Vint value) { push(tokens, blank, Token::Equal, blank, Int{value.number}); },
                 [&](Vdate& date) {
                   push(tokens, blank, Token::Equal, blank, Int{date.day}, blank,
                        identifier(date.month.substr(0, 3)), blank, Int{date.year});
                 },
                 [&](Vtime time) {
                   push(tokens, blank, Token::Equal, blank, Int{time.hour}, Token::Colon,
                        Int{time.minute}, Token::Colon, Int{time.second});
                 },
             },
             field.value);
}

// The descriptions of a whole file wait in the queue together, so they must not hold spare room.
std::size_t token_count(const FieldList& fields) {
  constexpr Overloaded count_of{
      [](const Vflag&) { return 1; }, [](const Vatom&) { return 1; },
      [](const Vlist&) { return 5; }, [](const Vint&) { return 5; },
      [](const Vdate&) { return 9; }, [](const Vtime&) { return 9; },
  };
  std::size_t count = 2 * (fields.size() - 1);
  for (const Field& field : fields) count += std::visit(count_of, field.value);
  return count;
}

int base_of(std::string_view digits) {
  if (digits.size() < 2 || digits[0] != '0') return 10;
  const char mark = to_lower(digits[1]);
  return mark == 'x' ? 16 : mark == 'o' ? 8 : mark == 'b' ? 2 : 10;
}

}  // namespace

FieldList add(Field field, FieldList fields) {
  if (!field.name.empty()) fields.insert(fields.begin(), std::move(field));
  return fields;
}

Tokens print(Field field) {
  Tokens tokens;
  append_field(tokens, std::move(field));
  return tokens;
}

Tokens prints(FieldList fields) {
  if (fields.empty()) return {Token::Star};
  Tokens tokens;
  tokens.reserve(token_count(fields));
  for (Field& field : fields) {
    if (!tokens.empty()) push(tokens, Token::Comma, Token::PP_space);
    append_field(tokens, std::move(field));
  }
  return tokens;
}

std::string text_of(const FieldValue& value) {
  using std::to_string;
  return std::visit(Overloaded{
                        [](Vflag) { return std::string(); },
                        [](const Vatom& atom) { return atom.term; },
                        [](const Vlist& list) { return list.text.value_or(""); },
                        [](Vint integer) { return to_string(integer.number); },
                        [](const Vdate& date) {
                          return to_string(date.day) + " " + date.month + " " +
                                 to_string(date.year);
                        },
                        [](Vtime time) {
                          return to_string(time.hour) + ":" + to_string(time.minute) + ":" +
                                 to_string(time.second);
                        },
                    },
                    value);
}

std::optional<std::string> get_attr(std::string_view name, const FieldList& fields) {
  const auto field = std::ranges::find(fields, name, &Field::name);
  if (field == fields.end()) return std::nullopt;
  return text_of(field->value);
}

std::optional<std::int64_t> integer_of(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const int base = base_of(text);
  if (base != 10) text.remove_prefix(2);

  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number, base);
  if (error != std::errc() || end != text.end() || text.starts_with('-')) return std::nullopt;
  return negative ? -number : number;
}

}  // namespace Fields
}  // namespace velkaro
