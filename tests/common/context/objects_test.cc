/*
 * Puts a context through object changes, queued updates, rules and axioms, and checks the outcome
 * by descriptions, counts and queries. The four suite names are aliases of one fixture, so the
 * tests share its helpers, such as rule and axiom. A test that looks at pending updates holds the
 * Lock, which keeps the update thread from applying them too early; wait_updates can be called
 * with the Lock still held, and the results are read after it.
 */
#include "tests/common/context/library.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Threads_common::Lock;

using Objects = Library;

TEST_F(Objects, GetTheirIdentifierAtOnceAndTheirPlaceLater) {
  const Lock lock;
  const ObjectId o = context.make_obj(descr("A, B"), context.query("C except A"));
  EXPECT_TRUE(context.valid_obj(o));
  EXPECT_EQ(context.nb_updates(), 1);
  // The identifier is valid already, but there is no description to read until the queued update
  // has been applied.
  EXPECT_THROW(context.descr_obj(o), Error);
  EXPECT_THAT(context.get_sources_over({o}), IsEmpty());

  context.wait_updates();
  // The place "C except A" adds C to "A, B" and takes A away, which leaves "C, B".
  EXPECT_EQ(context.description(o), "C, B");
  context.remove_obj(o);
  EXPECT_FALSE(context.valid_obj(o));
}

TEST_F(Objects, OfASourceCanBeTaggedButNeitherEditedNorRemoved) {
  context.import_file(files.write("a.bib", entry("one")));
  // Raises no error, yet must leave no trace: the last query would not find the object if it had
  // become Edited.
  context.move_intr_obj(1, context.query("Edited"));
  tag(1, "Tagged");
  EXPECT_EQ(error_of([&] { context.remove_obj(1); }),
            "This object must be remove through its source.");
  EXPECT_EQ(context.objects("Tagged except Edited"), Ext{1});
}

TEST_F(Objects, KeepTheirOtherFieldsWhenTheLogicCannotReadOne) {
  context.import_file(files.write("a.bib", entry("one")));
  const std::string fields = R"(date is "2004-05-10", time = 23:59:60, 'or', not is "x", year = 1)";
  const ObjectId made = Threads_common::mutex(Oid::alloc);
  Tokens descr = lex(fields);
  // The second list ends in "year = 1 2, Last", so its year has a value that cannot be read and
  // keeps the bare name, as date and time do. The fields named 'or' and not leave nothing.
  context.push_updates({update::Make{made, files / "a.bib", "other", std::move(descr)},
                        update::Update{1, lex(fields + " 2, Last")}});
  context.wait_updates();
  EXPECT_EQ(context.description(made), "date, time, year = 1");
  EXPECT_EQ(context.description(1), "date, time, year, Last");
}

TEST_F(Objects, NeverInheritTheUpdatesOfAnEarlierHolderOfTheirIdentifier) {
  const ObjectId first = context.add("Doomed");
  const Lock lock;
  const Context::Moment before = context.now();
  rule("Doomed", ChangeKind::Extr, "Marked");
  rule("Doomed", ChangeKind::Rem);
  context.remove_obj(first);

  // The rest proves something if the identifier is really given out again, hence the ASSERT.
  ASSERT_EQ(context.add("Innocent"), first);
  EXPECT_EQ(context.description(first), "Innocent");
  // The identifier is valid at both moments, but since the earlier one it has changed hands, so it
  // does not count as surviving.
  EXPECT_EQ(context.surviving({first}, before), Ext());
  EXPECT_EQ(context.surviving({first}, context.now()), Ext{first});
}

using Queue = Library;

TEST_F(Queue, HoldsEqualUpdatesOnceAppliesThemByCaseAndGoesOnAfterAnError) {
  const Lock lock;
  const ObjectId o = Oid::alloc();
  const Update tagging = update::Move_obj{o, lex("Second")};
  context.push_updates({update::Update_well{"/gone"}, tagging, tagging,
                        update::Make_obj{o, lex("First")},
                        update::Init_source{"/gone", "/gone/child"}});
  // Five updates are pushed, and the two equal taggings count as one.
  EXPECT_EQ(context.nb_updates(), 4);

  testing::internal::CaptureStdout();
  context.wait_updates();
  // The source's error comes first though the well's update was pushed first, and the well still
  // gets its turn after it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Update failed: Unknown source: /gone\nUpdate failed: Unknown well: /gone\n");
  // The tagging was pushed before the making, but finds the object made.
  EXPECT_EQ(context.description(o), "Second, First");
}

TEST_F(Queue, AppliesTheUpdatesThatOnlyAFileCanHold) {
  furnish();
  rule("A", ChangeKind::Intr, "B");
  // Written before the update is queued, so that reading the source again finds these two entries.
  files.write("papers/b.bib", entry("three") + entry("four"));
  context.push_updates(
      {lexed<update::Final_rule_intr>("A", "B"),
       lexed<update::Final_rule_extr>("year = 199*", "Old"), update::Final_rule_rem{lex("Spam")},
       update::Final_source{files / "papers/a.bib"}, update::Update_source{files / "papers/b.bib"},
       update::Relocate_well{files / "old.bib", files / "new.bib"}});
  context.wait_updates();
  EXPECT_THAT(context.get_rules(), IsEmpty());
  EXPECT_EQ(context.count("ref"), 2);
  EXPECT_THAT(files.read("new.bib"), HasSubstr("three"));

  context.push_updates({update::Final_well{files / "new.bib"}});
  context.wait_updates();
  // Removing the well takes its file away too.
  EXPECT_THAT(files.names(), ElementsAre("papers"));
}

using Rules = Library;

TEST_F(Rules, ActOnPresentAndFutureObjectsUntilRemoved) {
  context.add("A");
  rule("A", ChangeKind::Extr, "B");
  rule("B and C", ChangeKind::Rem);
  context.add("A, D");
  // The rules chain: the first gives this object B, and with B and C it then matches the second,
  // which removes it.
  context.add("A, C");
  EXPECT_EQ(context.objects("B"), (Ext{1, 2}));
  EXPECT_EQ(context.count(), 2);

  // Neither this change nor the next is that of a rule on A, so both rules stay.
  context.final_rule(context.query("A"), {ChangeKind::Rem});
  context.final_rule(context.query("A"), {ChangeKind::Extr, context.query("C")});
  EXPECT_EQ(context.get_rules().size(), 2);
  context.final_rule(context.query("A"), {ChangeKind::Extr, context.query("B")});
  EXPECT_EQ(context.description(context.add("A")), "A");
}

TEST_F(Rules, CanBeRemovedAsTheyAreListedHoweverTheirChangeNests) {
  const Prop change = Prop::And(context.query("A except B"), context.query("C"));
  context.init_rule(Prop::All(), {ChangeKind::Extr, Prop::And(Prop::All(), change)});
  // The nested change adds A and C to the new object and takes B from it.
  EXPECT_EQ(context.description(context.add("B")), "C, A");

  const auto [query, listed] = context.get_rules().at(0);
  context.final_rule(query, listed);
  EXPECT_THAT(context.get_rules(), IsEmpty());
}

using Axioms = Library;

TEST_F(Axioms, AreRecordedOnceAndNeverMakeFeaturesEquivalent) {
  context.add("Cat");
  axiom("Cat", "Animal");
  axiom("Cat", "Animal");
  // Would close a circle with the axiom before it, so it is not recorded.
  axiom("Animal", "Cat");
  EXPECT_THAT(exported({ContextSection::Axioms}), ElementsAre("axiom Cat Animal"));
  axiom("Cat", "Mammal");
  axiom("Mammal", "Animal");
  // Cat reaches Animal through Mammal now, so the direct axiom is no longer listed.
  EXPECT_THAT(exported({ContextSection::Axioms}),
              ElementsAre("axiom Mammal Animal", "axiom Cat Mammal"));
  EXPECT_EQ(context.count("Animal"), 1);
  axiom("Cat", "?");
  EXPECT_EQ(context.count("Animal"), 0);
}

}  // namespace
}  // namespace velkaro
