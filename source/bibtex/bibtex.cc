/*
 * Sets up the source for BibTeX files, giving Fields the parser, the bib suffix and the functions
 * that name and open a record.
 */
#include "source/bibtex/bibtex.h"

#include "source/bibtex/parser.h"
#include "source/fields_lexyacc.h"
#include "src/support/launchers.h"

namespace velkaro::Bibtex {
namespace {

Tokens content(const std::string& path, const RecordKey& entry) {
  Tokens tokens{Token::Ident{"bibitem"}, Token::String{path}, Token::String{entry.key}};
  // Occurrence 0 is left out, while occurrence 2 adds a fourth token, 2.
  if (entry.occurrence > 0) {
    tokens.emplace_back(Token::Int{static_cast<std::int64_t>(entry.occurrence)});
  }
  return tokens;
}

void open(const std::string& path, const std::string& key) {
  // The brace and the comma delimit the key: "{ab," does not occur in "{abc,".
  Common::xemacs(path, "{" + key + ",");
}

}  // namespace

KindPtr<Source> Src() {
  return Fields::Make(Fields_lexyacc::Make(Bibtex_p::start),
                      {.suffixes = {"bib"}, .content_of_path_ref = content, .open_ref = open});
}

}  // namespace velkaro::Bibtex
