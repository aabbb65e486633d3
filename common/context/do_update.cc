#include "common/context/do_update.h"

#include <iostream>

#include "src/platform/memory.h"
#include "src/platform/reserve.h"
#include "src/support/profile.h"
#include "src/support/undo.h"

namespace velkaro {
namespace {

// The feature that is all of these tokens, if there is one.
std::optional<Feature> whole_feature(const Feat& feat, Tokens tokens) {
  TokenStream stream = Syntax::of_list(std::move(tokens));
  try {
    std::optional<Feature> f = feat.parse(stream);
    return stream.at_end() ? std::move(f) : std::nullopt;
  } catch (const SyntaxError&) {
    return std::nullopt;
  }
}

// Sources write what their files say, whether or not the logic can read it. A field that it cannot
// read in full counts as its bare attribute or, failing that, not at all; it never costs the
// others.
Descr read_fields(const Feat& feat, Tokens tokens) {
  Descr d;
  for (auto start = tokens.begin(); start != tokens.end();) {
    const auto end = std::find_if(start, tokens.end(), [](auto& t) { return t.is(Token::Comma); });
    if (start = std::find_if(start, end, Syntax::not_PP); start != end) {
      Token attribute = *start;
      std::optional<Feature> f =
          whole_feature(feat, {std::make_move_iterator(start), std::make_move_iterator(end)});
      if (!f) f = whole_feature(feat, {std::move(attribute)});
      if (f) d.push_back(std::move(*f));
    }
    start = end == tokens.end() ? end : end + 1;
  }
  return d;
}

// One function for each case of an update.
class Applier {
 public:
  explicit Applier(Workspace& workspace) : w_(workspace), lattice_(workspace.lattice()) {}

  void operator()(update::Init_source& u) {
    // A well in an imported directory must not be read back in, or it would feed on itself.
    if (w_.wells.claims(u.name)) return;
    const SourceRegistry::Entry& parent = w_.sources.at(u.parent);
    w_.sources.init(parent.source, u.name, Query::of_formula(lattice_, parent.location));
  }
  void operator()(update::Relocate_source& u) { w_.sources.relocate(u.old_name, u.new_name); }
  void operator()(update::Update_source& u) { w_.sources.update(u.name); }
  void operator()(update::Final_source& u) { w_.sources.final(u.name); }

  void operator()(update::Make_obj& u) {
    TokenStream stream = Syntax::of_list(std::move(u.descr));
    Descr extrinsic = Syntax::expect(lattice_.log.parse_descr(stream), "");
    w_.pending.push(w_.objects.make(std::nullopt, u.oid, {}, std::move(extrinsic)));
  }
  void operator()(update::Make& u) {
    Common::prof<"do_update.Make">([&] {
      const SourceRegistry::Entry& entry = w_.sources.at(u.source);
      // The ref is kept, in case memory runs out and the source has to forget it.
      w_.pending.push(w_.objects.make(SourceRef{entry.source, u.ref}, u.oid,
                                      read_fields(lattice_.feat, std::move(u.descr)),
                                      lattice_.log.to_descr(entry.location)));
    });
  }
  void operator()(update::Update& u) {
    w_.pending.push(w_.objects.update(u.oid, read_fields(lattice_.feat, std::move(u.descr))));
  }
  void operator()(update::Remove& u) { w_.remove_object(u.oid); }

  void operator()(update::Move_intr_obj& u) { w_.update_obj(u.oid, intr(u.change)); }
  void operator()(update::Move_obj& u) { w_.update_obj(u.oid, extr(u.change)); }
  void operator()(update::Move_ref& u) {
    w_.update_obj(w_.sources.at(u.source).source->oid(u.ref), extr(u.change));
  }

  void operator()(update::Init_rule_intr& u) { init_rule({query(u.query), intr(u.change)}); }
  void operator()(update::Init_rule_extr& u) { init_rule({query(u.query), extr(u.change)}); }
  void operator()(update::Init_rule_rem& u) { init_rule({query(u.query), {ChangeKind::Rem}}); }
  void operator()(update::Final_rule_intr& u) { final_rule({query(u.query), intr(u.change)}); }
  void operator()(update::Final_rule_extr& u) { final_rule({query(u.query), extr(u.change)}); }
  void operator()(update::Final_rule_rem& u) { final_rule({query(u.query), {ChangeKind::Rem}}); }

  void operator()(update::Add_axiom& u) {
    Feature premise = feature(u.premise);
    Feature conclusion = feature(u.conclusion);
    std::shared_ptr<Source> origin = u.origin.empty() ? nullptr : w_.sources.at(u.origin).source;
    w_.axioms.add(lattice_, {std::move(premise), std::move(conclusion), std::move(origin)});
  }
  void operator()(update::Add_feature& u) { w_.show(feature(u.feature)); }
  void operator()(update::Del_feature& u) { w_.hide(feature(u.feature)); }

  void operator()(update::Init_well& u) { w_.wells.init(u.name, query(u.query)); }
  void operator()(update::Relocate_well& u) { w_.wells.relocate(u.old_name, u.new_name); }
  void operator()(update::Update_well& u) { w_.wells.update(u.name); }
  void operator()(update::Final_well& u) { w_.wells.final(u.name); }

 private:
  using UserRule = std::pair<Prop, ChangeKind>;

  Feature feature(Tokens& tokens) const {
    TokenStream stream = Syntax::of_list(std::move(tokens));
    return Syntax::expect(lattice_.feat.parse(stream), "");
  }
  Prop query(Tokens& tokens) {
    TokenStream stream = Syntax::of_list(std::move(tokens));
    return Syntax::expect(Query::parse(lattice_, stream), "");
  }
  ChangeKind intr(Tokens& tokens) { return {ChangeKind::Intr, query(tokens)}; }
  ChangeKind extr(Tokens& tokens) { return {ChangeKind::Extr, query(tokens)}; }

  void init_rule(const UserRule& r) {
    w_.pending.push(UserRules::add(lattice_, r.first, r.second));
  }
  void final_rule(const UserRule& r) { UserRules::remove(lattice_, r.first, r.second); }

  Workspace& w_;
  Lattice& lattice_;
};

// The update has been undone. Going on with the rest of its import would fail again and again,
// so that is dropped, which also gives back the memory that it was waiting in.
void out_of_memory(Workspace& workspace, const Update& update) noexcept {
  Reserve::release();
  try {
    std::string message = workspace.drop_for_memory(update);
    std::cout << message << '\n';
    workspace.pending.report(std::move(message));
  } catch (const std::exception&) {
    std::cout << "Memory ran out.\n";
  }
  release_free_memory();
}

// A well whose file the system refused to write, as for a full disk, has been left due by the
// registry. Its file no longer follows its query, so the window is told, as of memory.
void not_written(Workspace& workspace, const SystemError& error) noexcept {
  try {
    std::string message = "A well could not be written (" + reason_of(error) +
                          "): its file is as it was until the well is written again, after the " +
                          "next change or at a save.";
    std::cout << message << '\n';
    workspace.pending.report(std::move(message));
  } catch (const std::bad_alloc&) {
    std::cout << "A well could not be written.\n";
  }
}

// Applies the update whole, or not at all if memory runs out. False if it did not go through, for
// memory or for a well that could not be written: trying again at once would fail again.
bool apply(Workspace& workspace, Update& update) noexcept {
  try {
    Undo::atomically([&] { std::visit(Applier(workspace), update); });
  } catch (const std::bad_alloc&) {
    out_of_memory(workspace, update);
    return false;
  } catch (const std::exception& error) {
    const auto* refused = dynamic_cast<const SystemError*>(&error);
    if (refused != nullptr && std::holds_alternative<update::Update_well>(update)) {
      not_written(workspace, *refused);
      return false;
    }
    std::cout << "Update failed: " << reason_of(error) << '\n';
  }
  return true;
}

// There was room for an update, so there may be room again for the wells that memory cut short.
// They are rewritten after the work that is pending, as any other well is. False if memory ran out
// for this too, and they stay due, for the next update that goes through.
bool queue_due_wells(Workspace& workspace) noexcept {
  if (!workspace.wells.any_due()) return true;
  try {
    Undo::atomically([&] {
      for (const auto& [url, entry] : workspace.wells.entries()) {
        if (entry.due && !workspace.pending.holds_update_well(url)) {
          workspace.pending.push(update::Update_well{url});
        }
      }
    });
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void do_update(Workspace& workspace, Update update) noexcept {
  if (apply(workspace, update)) queue_due_wells(workspace);
}

bool write_due_wells(Workspace& workspace) noexcept {
  try {
    for (const auto& [url, entry] : workspace.wells.entries()) {
      if (!entry.due) continue;
      Update rewrite = update::Update_well{url};
      apply(workspace, rewrite);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace velkaro
