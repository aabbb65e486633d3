/*
 * Forwards a context's mining operations to free functions, lending them parts of the locked
 * workspace. Nothing is kept here between calls, so two calls are sure to see the same state only
 * if the caller holds the lock across both.
 */
#include "common/context/context.h"
#include "common/mining/rule_file.h"

namespace velkaro {

using namespace Mining;

std::vector<MinedRule> Context::input_rules(const std::string& name) {
  // The temporary from locked() lives until the statement ends, so the file is read under the
  // lock. Name "a" gives a.vkr; "a.vkr" would give a.vkr.vkr.
  return RuleFile::read(locked()->lattice(), name + ".vkr");
}

void Context::output_rules(const std::string& name, const std::vector<MinedRule>& rules) {
  RuleFile::write(locked()->lattice(), rules, name + ".vkr");
}

bool Context::rule_covered(ObjectId o, const MinedRule& rule) {
  // Unqualified, the name would find this member, which hides the namespace's function despite the
  // using directive.
  return Mining::rule_covered(locked()->objects, o, rule);
}

Contingency Context::eval_rule(const MinedRule& rule, const Ext& objects) {
  return Mining::eval_rule(locked()->lattice(), rule, objects);
}

std::vector<ConceptItem> Context::concepts(int supp_min) {
  // One named guard serves both arguments and is released only after the result is built.
  const Locked w = locked();
  return Mining::concepts(w->lattice(), w->history, supp_min);
}

std::vector<ConceptItem> Context::assocs(int supp_min, ObjectId o) {
  const Locked w = locked();
  return Mining::assocs(w->lattice(), w->history, supp_min, o);
}

Conditions Context::sufs(int supp_min, double ratio, const Ext& target) {
  const Locked w = locked();
  return Mining::sufs(w->lattice(), w->history, supp_min, ratio, target);
}

Condition Context::nec(const Ext& target) {
  const Locked w = locked();
  return Mining::nec(w->lattice(), w->history, target);
}

Conditions Context::ind(int supp_min, double ratio, ObjectId o, const Ext& positives) {
  const Locked w = locked();
  return Mining::ind(w->lattice(), w->history, supp_min, ratio, o, positives);
}

Induction Context::inds(int supp_min, double ratio, ObjectId o, const Prop& targets) {
  const Locked w = locked();
  return Mining::inds(w->lattice(), w->history, supp_min, ratio, o, targets);
}

Statistics Context::get_stat() { return Mining::get_stat(locked()->lattice()); }
// Updates wait until the printing returns.
void Context::print_nodes() { Mining::print_nodes(locked()->lattice()); }
void Context::print_node(const Feature& f) { Mining::print_node(locked()->lattice(), f); }

}  // namespace velkaro
