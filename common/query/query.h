// Queries and views as text. They share a grammar, with different keywords:
//
//   queries:  all  none  and    except  or     not     feature
//   views:    all  none  inter  minus   union  compl   feature  @feature  ^feature
//
// Reading a feature places it in the lattice, which is how any typed feature gets an extent.
#pragma once

#include <functional>
#include <optional>

#include "common/lattice/prop.h"

namespace velkaro::Query {

// What a refinement makes of the current query or view.
using Increment = std::function<Prop(const Prop&)>;

std::optional<Prop> parse(Lattice& lattice, TokenStream& stream);
std::optional<Prop> parse_view(Lattice& lattice, TokenStream& stream);

// A query or a view after "and", "except", "not" or "or" (or their twins); "and" if there is none.
std::optional<Increment> parse_incr(Lattice& lattice, TokenStream& stream);
std::optional<Increment> parse_incr_view(Lattice& lattice, TokenStream& stream);

Tokens print(const Lattice& lattice, const Prop& query);
Tokens print_view(const Lattice& lattice, const Prop& view);
// For files and updates: the text always reads back with the same meaning.
Tokens print_exactly(const Lattice& lattice, const Prop& query);

Prop of_feature(Lattice& lattice, const Feature& f);
// Throws InvalidArgument if the formula holds an atom other than a feature.
Prop of_formula(Lattice& lattice, const Formula& f);
Formula to_formula(const Lattice& lattice, const Prop& query);
Descr to_descr(const Lattice& lattice, const Prop& query);

bool entails(const Lattice& lattice, const Prop& p, const Prop& q);

// The query without the sub-query x.
Prop sub(const Prop& query, const Prop& x);

using Node::prop_extent;
using Node::prop_fold;

}  // namespace velkaro::Query
