/*
 * Checks that updates have a strict order, that a list of them survives a round trip through
 * Writer and Reader, and that Source::oid_update fills in the object number only where a template
 * leaves it open.
 */
#include "common/contract/update.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/contract/source.h"

namespace velkaro {
namespace {

const Tokens change = {Token::Term{"A"}};

TEST(Update, IsOrderedByCaseThenByFieldsAndSavedAsItIs) {
  using namespace update;
  // Neighbours of the same case are ordered by their fields from the left: Make with 3 and "z"
  // precedes Make with 10 and "a", because 3 < 10 settles it. The last pair needs bytes compared
  // as unsigned, since "é" starts with 0xC3 in UTF-8 and "z" is 0x7A.
  const Updates increasing = {Init_source{"b", "a"},
                              Relocate_source{},
                              Add_axiom{change, change, "s"},
                              Make_obj{9, {}},
                              Make_obj{9, change},
                              Make{3, "z", "r", change},
                              Make{10, "a", "r", {}},
                              Remove{7},
                              Final_source{},
                              Final_well{},
                              Final_rule_intr{},
                              Final_rule_extr{},
                              Final_rule_rem{},
                              update::Update{1, {}},
                              Move_intr_obj{1, {}},
                              Move_obj{1, {}},
                              Move_ref{},
                              Init_rule_intr{},
                              Init_rule_extr{},
                              Init_rule_rem{},
                              Add_feature{},
                              Del_feature{},
                              Init_well{},
                              Relocate_well{},
                              Update_source{},
                              Update_well{"z"},
                              Update_well{"é"}};
  // Looks for a neighbour that is equal or smaller, so finding none proves that the list strictly
  // increases.
  EXPECT_EQ(std::ranges::adjacent_find(increasing, std::greater_equal()), increasing.end());
  Writer out;
  out.put(increasing);
  EXPECT_EQ(Reader(out.payload()).get<Updates>(), increasing);
}

TEST(Update, OnlyATemplateIsCompleted) {
  EXPECT_EQ(Source::oid_update(12, update::Move_obj{Oid::none, change}),
            Update(update::Move_obj{12, change}));
  EXPECT_EQ(object_of(Source::oid_update(12, update::Remove{Oid::none})), 12);
  // Object 5 is already named and stays, and the other two cases come back unchanged, even the one
  // that holds Oid::none.
  for (const Update& u : Updates{update::Move_obj{5, change}, update::Update{Oid::none, change},
                                 update::Update_well{"w"}}) {
    EXPECT_EQ(Source::oid_update(12, u), u);
  }
}

}  // namespace
}  // namespace velkaro
