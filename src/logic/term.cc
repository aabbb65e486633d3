/*
 * Keeps one entry per term name in a single map and registers an undo step for each edit of it.
 * The four public edits hand a side and its converse, as member pointers, to a common add or del.
 * That changes the named term's own set and, if the condition is a lone term, the mirrored set in
 * the other term's entry. Replacing the whole table through init or load registers no undo step.
 */
#include "src/logic/term.h"

#include <iterator>

#include "src/support/undo.h"

namespace velkaro::Term {
namespace {

Table table;

using Side = LSet<Tokens> entry::*;

void add_to(LSet<Tokens>& set, Tokens condition) {
  // A condition that was already there registers no undo step, so undoing cannot remove what an
  // earlier edit put in.
  if (set.mem(condition)) return;
  // The step keeps its own copy, as condition is moved from below. Its reference to the set relies
  // on map entries staying in place while others come and go.
  Undo::on_undo([&set, condition] { set.remove(condition); });
  set.add(std::move(condition));
}

void remove_from(LSet<Tokens>& set, Tokens condition) {
  if (!set.mem(condition)) return;
  Undo::on_undo([&set, condition]() mutable { set.add(std::move(condition)); });
  set.remove(condition);
}

void add(Side side, Side converse, const std::string& name, const Tokens& condition) {
  add_to(get(name).*side, condition);
  // Adding the lone term B to the sufs of A also puts A into the necs of B.
  if (const auto* other = single_term(condition))
    add_to(get(*other).*converse, {Token::Term{name}});
}

void del(Side side, Side converse, const std::string& name, const Tokens& condition) {
  if (const auto* other = single_term(condition)) {
    remove_from(get(*other).*converse, {Token::Term{name}});
  }
  remove_from(get(name).*side, condition);
}

}  // namespace

void init() { table.clear(); }

Table prepare(State state) {
  return {std::make_move_iterator(state.begin()), std::make_move_iterator(state.end())};
}

void put_in_force(Table&& prepared) noexcept { table = std::move(prepared); }

void load(State state) { put_in_force(prepare(std::move(state))); }

State save() { return {table.begin(), table.end()}; }

entry& get(const std::string& name) {
  if (!table.contains(name)) Undo::on_undo([name] { table.erase(name); });
  return table[name];
}
const LSet<Tokens>& get_sufs(const std::string& name) { return get(name).sufs; }
const LSet<Tokens>& get_necs(const std::string& name) { return get(name).necs; }

void add_suf(const std::string& name, const Tokens& condition) {
  add(&entry::sufs, &entry::necs, name, condition);
}

void add_nec(const std::string& name, const Tokens& condition) {
  add(&entry::necs, &entry::sufs, name, condition);
}

void del_suf(const std::string& name, const Tokens& condition) {
  del(&entry::sufs, &entry::necs, name, condition);
}

void del_nec(const std::string& name, const Tokens& condition) {
  del(&entry::necs, &entry::sufs, name, condition);
}

const std::string* single_term(const Tokens& condition) {
  const auto* term = condition.size() == 1 ? condition.front().as<Token::Term>() : nullptr;
  return term != nullptr ? &term->text : nullptr;
}

}  // namespace velkaro::Term
