// Text in and out of the real description logic.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/formula/log.h"
#include "interface/description_logic.h"
#include "src/sets/cis.h"
#include "src/syntax/printer.h"

namespace velkaro {

using Texts = std::vector<std::string>;

// Runs a parser over the whole of a text.
auto parsed(const std::string& text, auto parser) {
  // The parser receives the token stream by reference and returns the parsed value, whose type
  // becomes the type of this function.
  return Syntax::parse_whole(parser, Syntax::from_string(text));
}

inline Feature feature(const std::string& text) {
  return parsed(text, [](TokenStream& s) { return Gneb::feat().parse(s); });
}

// Builds a Log over the feature logic for this one parse.
inline Descr descr(const std::string& text) {
  return parsed(text, [](TokenStream& s) { return Log(Gneb::feat()).parse_descr(s); });
}

inline std::string text_of(const Feature& f) { return Gneb::feat().text(f); }

inline Texts texts_of(const Features& features) {
  Texts texts;
  for (const Feature& f : features) texts.push_back(text_of(f));
  return texts;
}

// GoogleTest finds PrintTo through the type of its argument and uses it to show values in failed
// assertions.
inline void PrintTo(const Feature& f, std::ostream* out) { *out << text_of(f); }

// A set holding only 3 prints as { 3 }, and an empty one as { }.
inline void PrintTo(const Cis& set, std::ostream* out) {
  *out << '{';
  for (const int x : set.elements()) *out << ' ' << x;
  *out << " }";
}

}  // namespace velkaro
