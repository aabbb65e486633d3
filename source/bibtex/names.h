// The names of authors, in one form: "Martin, J.-P.".
//
// A brace group, a multi-byte character and a TeX command with its argument each count as one
// letter, so that none of them is ever split.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::Bibtex_p {

// A list of names with "and" between them, each "Last, First" or "First Last", and with single
// spaces. A name of one word stays as it is.
std::string normalise_authors(std::string_view authors);

// Every word of two letters or more becomes its initial and a dot.
std::string simpl_firstname(std::string_view first_names);

}  // namespace velkaro::Bibtex_p
