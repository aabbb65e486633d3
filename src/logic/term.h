// The process-wide table of what the user has declared about terms. Its callers hold the lock.
//
// A condition that is a single term is kept in both directions: B is necessary for A exactly when A
// is sufficient for B. Any operation that names a term creates its entry.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "src/sets/lset.h"
#include "src/syntax/token.h"

namespace velkaro::Term {

struct entry {
  LSet<Tokens> sufs;  // the printed formulas that imply the term
  LSet<Tokens> necs;  // those that it implies
};

using State = std::vector<std::pair<std::string, entry>>;
using Table = std::map<std::string, entry>;

void init();
// Making the table of a state is what allocates, so that putting it in force cannot fail.
Table prepare(State state);
void put_in_force(Table&& prepared) noexcept;
void load(State state);
State save();

// The references stay valid until the next init or load.
entry& get(const std::string& name);
const LSet<Tokens>& get_sufs(const std::string& name);
const LSet<Tokens>& get_necs(const std::string& name);

void add_suf(const std::string& name, const Tokens& condition);
void add_nec(const std::string& name, const Tokens& condition);
void del_suf(const std::string& name, const Tokens& condition);
void del_nec(const std::string& name, const Tokens& condition);

// The name of the term that a condition consists of, or null if it is anything else.
const std::string* single_term(const Tokens& condition);

}  // namespace velkaro::Term
