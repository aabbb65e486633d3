/*
 * Turns the headers of one message into a record. The loop in start pulls lexemes from the buffer
 * until the empty line, and add_fields sends each to the helper for its kind, which appends to a
 * shared field list. The preview is then composed from that list, so it shows only what could be
 * read.
 */
#include "source/mail/parser.h"

#include <utility>

#include "source/mail/addresses.h"
#include "src/platform/pattern.h"

namespace velkaro::Nsmail_p {
namespace {

using enum Nsmail_l::Kind;

// The year that old mailers write with two digits (00 to 49 after 2000, 50 to 99 after 1900) or
// with three (after 1900).
std::int64_t full_year(std::string_view digits) {
  // The count of digits decides, not the value: "04" gives 2004, "99" gives 1999, "103" gives 2003
  // and "2004" stays.
  const std::int64_t year = Fields::integer_of(digits).value_or(0);
  if (digits.size() == 2) return year + (year < 50 ? 2000 : 1900);
  if (digits.size() == 3) return year + 1900;
  return year;
}

// "Mon, 03 May 2004 09:05:07 +0200". The weekday and the seconds may be missing.
void add_date(FieldList& fields, std::string_view text) {
  // Group 6 is the optional seconds together with their separator, so the digits alone are group
  // 7.
  enum Group { day = 1, month, year, hour, minute, second = 7 };
  static const Pattern date(
      "^[A-Za-z.]*[,:;]?[ \t]*"
      "\\([0-9]+\\)[ \t]+\\([A-Za-z]+\\)\\.?[ \t]+\\([0-9]+\\)[ \t]+"
      "\\([0-9]+\\)[,:;]\\([0-9]+\\)\\([,:;]\\([0-9]+\\)\\)?");
  const auto match = date.search(text);
  if (!match) return;
  // A group that took no part in the match, such as absent seconds, counts as 0. Day, month and
  // year are required by the pattern, so a match always has them.
  const auto number = [&](Group group) {
    return Fields::integer_of(match->groups[group].value_or("0")).value_or(0);
  };
  const std::int64_t the_day = number(day);
  std::string month_name(*match->groups[month]);
  const std::int64_t the_year = full_year(*match->groups[year]);
  fields.push_back({"date", Vdate{the_day, std::move(month_name), the_year}});
  const Vtime time{number(hour), number(minute), number(second)};
  fields.push_back({"time", time});
}

void add_length(FieldList& fields, std::string_view text) {
  // Only the leading digits count: "1234 bytes" gives 1234.
  const auto length = Fields::integer_of(text.substr(0, text.find_first_not_of("0123456789")));
  if (length) fields.push_back({"length", Vint{*length}});
}

// The value is made before the field's name, which nothing that may throw follows.
void add_addresses(FieldList& fields, const char* name, std::string_view text) {
  Vlist list = Vlist::of(addresses(text));
  fields.push_back({name, std::move(list)});
}

void add_fields(FieldList& fields, Nsmail_l::Lexeme header) {
  switch (header.kind) {
    case DateColon:
      return add_date(fields, header.text);
    case FromColon:
      return add_addresses(fields, "from", header.text);
    case ToColon:
      return add_addresses(fields, "to", header.text);
    case CcColon:
      return add_addresses(fields, "cc", header.text);
    case SubjectColon:
      return fields.push_back({"subject", Vlist{std::move(header.text)}});
    case LengthColon:
      return add_length(fields, header.text);
    default:
      return;
  }
}

// A missing field shows as "?", so a message without a subject still gets a preview of three
// parts.
std::string summary(const FieldList& fields) {
  const auto text = [&](std::string_view name) {
    return Fields::get_attr(name, fields).value_or("?");
  };
  return text("subject") + ", " + text("from") + ", " + text("date");
}

}  // namespace

std::optional<RecordPart> start(Nsmail_l::Buffer& buffer) {
  std::optional<std::string> id;
  FieldList fields;
  for (auto header = buffer.token(); header.kind != EOL; header = buffer.token()) {
    // The headers broke off before their empty line, so the fields gathered so far are dropped.
    if (header.kind == Start || header.kind == Eof) return std::nullopt;
    // The id is copied before the next line moves the header away. Later Message-IDs are ignored.
    if (header.kind == IDColon && !id) id = header.text;
    add_fields(fields, std::move(header));
  }
  // This must run before the fields are moved into the record.
  std::string preview = summary(fields);
  return RecordPart{std::move(id).value_or(""), std::move(preview), std::move(fields)};
}

}  // namespace velkaro::Nsmail_p
