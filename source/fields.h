// The fields of a record, and the description that they make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/syntax/token.h"

namespace velkaro {

// The values of a field, each with the way it is printed.
struct Vflag {};  // name
struct Vatom {    // Term
  std::string term;
};
struct Vlist {  // name is "a, b"
  static Vlist of(const std::vector<std::string>& strings);
  std::optional<std::string> text;  // the strings with ", " between them, if there are any
};
struct Vint {  // name = 12
  std::int64_t number;
};
struct Vdate {  // name = 12 may 2004
  std::int64_t day;
  std::string month;  // starts with a letter
  std::int64_t year;
};
struct Vtime {  // name = 10:22:33
  std::int64_t hour;
  std::int64_t minute;
  std::int64_t second;
};
using FieldValue = std::variant<Vflag, Vatom, Vlist, Vint, Vdate, Vtime>;

struct Field {
  std::string name;  // starts with a letter, unless the value is a Vatom
  FieldValue value;
};
using FieldList = std::vector<Field>;

namespace Fields {

// The list with the field in front, unless that has no name.
FieldList add(Field field, FieldList fields);

// Whatever cannot be part of an identifier is spelled "_" in a name.
Tokens print(Field field);

// The fields with commas between them, or "*" if there are none.
Tokens prints(FieldList fields);

// A value as people write it; empty for a Vflag.
std::string text_of(const FieldValue& value);

// The text of the first field of that name.
std::optional<std::string> get_attr(std::string_view name, const FieldList& fields);

// An optional sign, then decimal digits, or the digits that follow 0x, 0o or 0b.
std::optional<std::int64_t> integer_of(std::string_view text);

}  // namespace Fields
}  // namespace velkaro
