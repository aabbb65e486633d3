// Features, queries and numbers as the user reads and types them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/context/context.h"
#include "src/syntax/parsing.h"

namespace velkaro::Gui {

// Reads all of a text with one of the context's parsers. Throws SyntaxError, or the lexer's
// Failure.
template <class Parser>
auto parse_of_string(Context& context, Parser parser, std::string text) {
  return Syntax::parse_whole([&](TokenStream& stream) { return (context.*parser)(stream); },
                             Syntax::from_string(std::move(text)));
}

std::string string_of_log(const Context& context, const Feature& feature);
std::string string_of_query(Context& context, const Prop& query);

// The text of a query that joins features with "and" or "or". It reads back as just these features,
// even one whose attribute is spelled like a keyword.
std::string join_features(Context& context, const Features& features, std::string_view connective);

// Nothing, unless all of the text is a decimal integer. One that is too large becomes the largest.
std::optional<int> integer_of_string(std::string_view text);

}  // namespace velkaro::Gui
