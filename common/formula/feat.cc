/*
 * Stores a feature as its printed text and reads it back by parsing, so print and parse must
 * agree.
 */
#include "common/formula/feat.h"

#include "src/syntax/printer.h"

namespace velkaro {

std::string Feat::text(const Feature& f) const { return Syntax::stringizer(print(f)); }

void Feat::save(Writer& out, const Feature& f) const { out.put(text(f)); }

Feature Feat::load(Reader& in) const {
  TokenStream stream = Syntax::from_string(in.get<std::string>());
  // Errors from parsing become a failure of the reader.
  try {
    return Syntax::parse_whole([this](TokenStream& s) { return parse(s); }, std::move(stream));
  } catch (const Error&) {
    Reader::fail("a feature cannot be read");
  }
}

}  // namespace velkaro
