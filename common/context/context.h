#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/context/text_file.h"
#include "common/context/workspace.h"
#include "common/mining/concepts.h"
#include "common/mining/conditions.h"
#include "common/mining/inspection.h"
#include "common/mining/mined_rule.h"
#include "common/navigation/increments.h"
#include "common/navigation/intent.h"

namespace velkaro {

// The engine: one open context, and the thread that applies its pending updates.
//
// Every operation may be called from any thread. It takes the lock, and so waits for at most the
// one update that is being applied; hold a Threads_common::Lock to make several calls on the same
// state. What it returns are plain values that cannot dangle. A Prop or an Increment is refused
// with a Failure by any context but the one it came from.
//
// A change either applies whole or, if memory runs out, not at all; an operation that asked for it
// then throws a Failure that says so. Another error leaves what was done before it.
//
// Object identifiers and the term table belong to the process, so there is one engine at a time.
class Context {
 public:
  // Starts with an empty context.
  Context(const Feat& feat, KindPtr<Source> sources, KindPtr<Well> wells);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  // Stops after the update that is being applied. Nothing is saved.
  ~Context();

  const Feat& feat() const { return components_.feat; }

  // Context files. They are named without their extension. A failed save or export leaves the file
  // as it was, and a failed load the context; for import, see TextFile::read.

  void init(const std::string& unused_name = "");
  void save(const std::string& name);
  void load(const std::string& name);
  void export_(const ContextSections& sections, const std::string& name);
  void import(const ContextSections& sections, const std::string& name);

  // Features and descriptions as values.

  bool entails(const Feature& f, const Feature& g);
  bool entails_descr(const Descr& d, const Feature& f);
  Descr update(const Descr& d, const Prop& change);
  Descr feats_of_query(const Prop& query);
  Prop query_of_feature(const Feature& f);

  // Objects.

  bool valid_obj(ObjectId o);
  std::optional<SourceRef> source_ref_obj(ObjectId o);
  Descr descr_obj(ObjectId o);
  // What its source shows for an object, if it has one.
  std::optional<Preview> preview_obj(ObjectId o);
  // The identifier is taken at once, but the object is made by an update.
  ObjectId make_obj(const Descr& d, const Prop& change);
  // These act at once. An object of a source cannot be removed this way: that is a Failure.
  void update_obj(ObjectId o, const ChangeKind& change);
  void move_intr_obj(ObjectId o, const Prop& change) { update_obj(o, {ChangeKind::Intr, change}); }
  void move_obj(ObjectId o, const Prop& change) { update_obj(o, {ChangeKind::Extr, change}); }
  void remove_obj(ObjectId o) { update_obj(o, {ChangeKind::Rem}); }

  // Identifiers are used again. Whoever keeps some, or names of sources and wells, notes the
  // moment, and can ask later whether it is still the same context, and which objects are still the
  // same.

  struct Moment {
    std::uint32_t context = 0;
    std::uint64_t removals = 0;
  };
  Moment now();
  bool is_current(Moment moment);
  Ext surviving(const Ext& objects, Moment since);

  // Shown features and axioms. The origin of an axiom is null for the user.

  void add_feature(const Feature& f);
  void del_feature(const Feature& f);
  void del_node(const Feature& f);
  void add_axiom(std::shared_ptr<Source> origin, const Feature& premise, const Feature& conclusion);

  // Sources; see SourceRegistry.

  void init_source(std::shared_ptr<Source> parent, const std::string& name, const Prop& location);
  void update_source(const std::string& name);
  void move_source(const std::string& name, const Prop& change);
  void final_source(const std::string& name);
  void relocate_source(const std::string& old_name, const std::string& new_name);
  // Does nothing for an object without a source. False if the source does not know the command.
  bool cmd_source(ObjectId o, TokenStream& command);
  std::vector<std::string> get_sources_all();
  std::vector<std::string> get_sources_over(const Ext& objects);
  std::vector<std::string> get_sources_under(const Ext& objects);

  // Wells; see WellRegistry.

  void init_well(const std::string& name, const Prop& query);
  void update_well(const std::string& name);
  void move_well(const std::string& name, const Prop& query);
  void final_well(const std::string& name);
  void relocate_well(const std::string& old_name, const std::string& new_name);
  void cmd_well(const std::string& name, TokenStream& command);
  // Each well's query and name, in the reverse of the registry's order.
  std::vector<std::pair<Prop, std::string>> get_wells_all();

  // Rules; see UserRules.

  void init_rule(const Prop& query, const ChangeKind& change);
  void final_rule(const Prop& query, const ChangeKind& change);
  std::vector<std::pair<Prop, ChangeKind>> get_rules();

  // The queue.

  void push_updates(Updates updates);
  // Never waits for the lock, and is 0 only when the last update has been applied.
  std::size_t nb_updates() const { return pending_.size(); }
  // Lets go of the lock while it waits, even if the caller holds it.
  void wait_updates();
  // What went wrong in the update thread since the last call, in words for the user: memory that
  // ran out, and what was dropped for it, and wells whose files could not be written.
  std::vector<std::string> take_reports();

  // Navigation; see History, links and intent.

  Prop wq();
  void wq_incr(const Query::Increment& increment);
  void wq_back();
  Prop wv();
  void wv_incr(const Query::Increment& increment);
  void wv_back();
  Ext extent();

  LinksResult links(const LinkOptions& options);
  static int propr_supp(const Increment& increment) { return increment.supp; }
  Features propr_logs(const Increment& increment);
  Features propr_sups(const Increment& increment);
  Intent intent(const Ext& objects);

  // Mining; see common/mining. A search holds the lock for all of its run, which can be long. Rule
  // files are named without their extension.

  std::vector<Mining::MinedRule> input_rules(const std::string& name);
  void output_rules(const std::string& name, const std::vector<Mining::MinedRule>& rules);
  bool rule_covered(ObjectId o, const Mining::MinedRule& rule);
  Mining::Contingency eval_rule(const Mining::MinedRule& rule, const Ext& objects);

  std::vector<Mining::ConceptItem> concepts(int supp_min);
  std::vector<Mining::ConceptItem> assocs(int supp_min, ObjectId o);
  Mining::Conditions sufs(int supp_min, double ratio, const Ext& target);
  Mining::Condition nec(const Ext& target);
  Mining::Conditions ind(int supp_min, double ratio, ObjectId o, const Ext& positives);
  Mining::Induction inds(int supp_min, double ratio, ObjectId o, const Prop& targets);

  Mining::Statistics get_stat();
  void print_nodes();
  void print_node(const Feature& f);

  // Text; see Query.

  std::optional<Feature> parse(TokenStream& stream) const { return feat().parse(stream); }
  std::optional<Descr> parse_descr(TokenStream& stream) const;
  std::optional<Prop> parse_query(TokenStream& stream);
  std::optional<Query::Increment> parse_incr_query(TokenStream& stream);
  std::optional<Prop> parse_view(TokenStream& stream);
  std::optional<Query::Increment> parse_incr_view(TokenStream& stream);

  Tokens print(const Feature& f) const { return feat().print(f); }
  Tokens print_descr(const Descr& d) const { return Log(feat()).print_descr(d); }
  Tokens print_query(const Prop& query);
  Tokens print_exactly(const Prop& query);
  Tokens print_view(const Prop& view);

 private:
  // The workspace, under the lock for as long as this value lives: for the rest of the statement.
  class Locked {
   public:
    explicit Locked(const std::unique_ptr<Workspace>& workspace) : workspace_(workspace) {}
    Workspace* operator->() const { return workspace_.get(); }
    Workspace& operator*() const { return *workspace_; }

   private:
    Threads_common::Lock lock_;
    const std::unique_ptr<Workspace>& workspace_;
  };
  Locked locked() const { return Locked(workspace_); }

  void install(Workspace::State state);
  void apply_updates();

  KindPtr<Source> source_kind_;
  KindPtr<Well> well_kind_;
  Components components_;
  UpdateQueue pending_;
  std::unique_ptr<Workspace> workspace_;
  std::thread update_thread_;
};

}  // namespace velkaro
