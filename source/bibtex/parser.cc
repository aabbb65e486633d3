/*
 * Reads one entry by recursive descent, straight off the buffer, and turns it into a record. The
 * path runs from start through entry to key and fields, with each helper consuming tokens as it
 * goes; the first one that answers nullopt makes the whole entry fail. Raw names and values are
 * views of the buffer, and normalise makes the copies that the record keeps. The buffer must stand
 * just past the at sign of an entry.
 */
#include "source/bibtex/parser.h"

#include <iostream>
#include <utility>

#include "source/bibtex/names.h"
#include "src/support/text.h"

namespace velkaro::Bibtex_p {
namespace {

using Bibtex_l::Buffer;
using Bibtex_l::Lexeme;
using enum Bibtex_l::Kind;

constexpr std::size_t usual_field_count = 16;

// Joins the tokens up to the comma and drops blanks, so "smith 2020," gives "smith2020". A brace,
// quote, equals sign, at sign or the end of the file makes it fail, and so does an entry with a
// key but no comma.
std::optional<std::string> key(Buffer& in) {
  std::string text;
  for (; !in.accept(Comma); in.junk()) {
    const Lexeme& next = in.peek();
    if (next.kind == White) continue;
    if (next.kind != Ident && next.kind != Others) return std::nullopt;
    text += next.text;
  }
  return text;
}

bool continues_name(const Lexeme& next) {
  constexpr std::string_view allowed = "0123456789-_+.:";
  // An Others token is never empty, so front() is valid. An escaped pair starts with a backslash,
  // which is not in the list, and so ends the name.
  return next.kind == Ident ||
         (next.kind == Others && allowed.find(next.text.front()) != std::string_view::npos);
}

std::optional<std::string_view> field_name(Buffer& in) {
  const std::size_t begin = in.position();
  if (!in.accept(Ident)) return std::nullopt;
  while (continues_name(in.peek())) in.junk();
  return in.between(begin, in.position());
}

bool at_delimiter(const Buffer& in) { return in.peek().kind == LeftAcc || in.peek().kind == Quote; }

// What stands between the next brace or quote and its partner. Inside braces, a quote is an
// ordinary character.
std::optional<std::string_view> delimited(Buffer& in) {
  const Bibtex_l::Kind closing = in.peek().kind == Quote ? Quote : RightAcc;
  in.junk();
  const std::size_t begin = in.position();
  // In {a{b}c}, the inner braces take depth to 1 and back to 0, so the last brace closes and the
  // text is a{b}c. In a quoted value a quote closes only at depth 0, so "a {"} b" is read whole.
  for (std::size_t depth = 0;; in.junk()) {
    in.junk_text();
    const Bibtex_l::Kind kind = in.peek().kind;
    if (kind == closing && depth == 0) break;
    // An at sign inside a value is ordinary text until the file is damaged; after that, one that
    // opens an entry line ends the attempt.
    if (kind == Eof || (in.is_damaged() && in.at_entry_line())) {
      in.back_out_of_value();
      return std::nullopt;
    }
    if (kind == LeftAcc) ++depth;
    // A closing brace at depth 0 gets here only in a quoted value, where it has no partner.
    if (kind == RightAcc && depth-- == 0) return std::nullopt;
  }
  const std::string_view text = in.between(begin, in.position());
  in.junk();
  return text;
}

// All up to the comma or brace that ends a value, without the blanks before that.
std::optional<std::string_view> value_tail(Buffer& in) {
  const std::size_t begin = in.position();
  std::size_t end = begin;
  while (in.peek().kind != Comma && in.peek().kind != RightAcc) {
    // An entry that lacks its last brace must not swallow the next.
    if (in.peek().kind == Eof || in.at_entry_line()) return std::nullopt;
    if (in.accept(White)) continue;
    if (!at_delimiter(in)) {
      in.junk();
    } else if (!delimited(in)) {
      return std::nullopt;
    }
    // The end moves only past tokens that are not white, so trailing blanks are consumed but left
    // out of the result.
    end = in.position();
  }
  return in.between(begin, end);
}

std::optional<std::string_view> value(Buffer& in) {
  if (in.peek().kind == Ident || in.peek().kind == Others) return value_tail(in);
  if (!at_delimiter(in)) return std::nullopt;
  const auto text = delimited(in);
  // The tail must be read even though its text is dropped, to bring the buffer to the comma or
  // brace: "a" # b yields just a, while an unquoted jan # "b" is kept as written.
  return text && value_tail(in) ? text : std::nullopt;
}

// A token that may have blanks on either side.
bool punctuation(Buffer& in, Bibtex_l::Kind kind) {
  // One call is enough, as a White token spans a whole run of blanks. They stay consumed even if
  // the mark does not follow.
  in.accept(White);
  if (!in.accept(kind)) return false;
  in.accept(White);
  return true;
}

std::optional<RawField> field(Buffer& in) {
  const auto name = field_name(in);
  if (!name || !punctuation(in, Eq)) return std::nullopt;
  const auto text = value(in);
  if (!text) return std::nullopt;
  return RawField{*name, *text};
}

// The fields, and the brace that ends the entry. A comma may follow the last of them.
std::optional<std::vector<RawField>> fields(Buffer& in) {
  std::vector<RawField> list;
  list.reserve(usual_field_count);
  in.accept(White);
  do {
    const auto next = field(in);
    if (!next) return std::nullopt;
    list.push_back(*next);
    // The result may be ignored: value_tail has stopped at a comma or a closing brace, and the
    // loop condition tests for the brace. Two commas in a row make the next field fail.
    punctuation(in, Comma);
  } while (!in.accept(RightAcc));
  return list;
}

std::string citation(const std::string& key, const FieldList& fields) {
  std::string text = "[" + key + "] ";
  const auto cite = [&](std::string_view name, std::string_view ending) {
    const auto value = Fields::get_attr(name, fields);
    if (value) text.append(*value).append(ending);
    return value.has_value();
  };
  cite("author", ". ");
  cite("title", ". ");
  // The booktitle is used only if there is no journal. A field that is lacking adds neither its
  // text nor its punctuation.
  if (!cite("journal", ", ")) cite("booktitle", ", ");
  cite("year", ".");
  text.shrink_to_fit();  // it is kept for as long as the source
  return text;
}

}  // namespace

std::optional<Entry> entry(Buffer& buffer) {
  buffer.accept(White);
  const std::string_view type = buffer.peek().text;
  // The buffer also stops at entries opened by a parenthesis, and it is here that those are turned
  // down. The type stays valid after the token is passed, being a view of the file's text.
  if (!buffer.accept(Ident) || !punctuation(buffer, LeftAcc)) return std::nullopt;
  auto name = key(buffer);
  if (!name) return std::nullopt;
  auto list = fields(buffer);
  if (!list) return std::nullopt;
  return Entry{lower_case(type), std::move(*name), std::move(*list)};
}

Field normalise(const RawField& field) {
  using namespace std::string_view_literals;
  std::string name = lower_case(field.name);
  // Squeezing comes before the author names are split, since the split looks for " and " with
  // plain spaces and a list may be broken over lines.
  std::string text = Bibtex_l::squeeze(field.value);
  if (name == "number"sv || name == "volume"sv || name == "year"sv) {
    const auto number = Fields::integer_of(text);
    return {std::move(name), number ? FieldValue(Vint{*number}) : Vflag{}};
  }
  if (name == "author"sv) text = normalise_authors(text);
  return {std::move(name), Vlist{std::move(text)}};
}

std::optional<RecordPart> start(Buffer& buffer) {
  std::optional<Entry> read = entry(buffer);
  if (!read) return std::nullopt;
  FieldList list;
  list.reserve(read->fields.size() + 3);  // the source adds the file
  list.push_back({"type", Vlist{std::move(read->type)}});
  Vlist ref{read->key};
  // Both of these stand before the fields of the file, so an entry with its own "type" or "ref"
  // field has that name twice in the list, the file's one later.
  list.push_back({"ref", std::move(ref)});
  for (const RawField& raw : read->fields) list.push_back(normalise(raw));
  // Built from the normalised list, so the preview shows abbreviated authors. It must come before
  // the key and the list are moved away below.
  std::string preview = citation(read->key, list);
  return RecordPart{std::move(read->key), std::move(preview), std::move(list)};
}

std::string ret(std::string text) {
  std::cerr << text;
  return text;
}

}  // namespace velkaro::Bibtex_p
