/*
 * Checks that object numbers count up from 1, that freed numbers are reused before the count
 * grows, and that this state survives saving and loading.
 */
#include "common/contract/oid.h"

#include <gmock/gmock.h>

namespace velkaro::Oid {
namespace {

using testing::ElementsAre;

TEST(Oid, TheLastFreedIsReusedFirst) {
  init();
  EXPECT_THAT((std::vector{alloc(), alloc(), alloc()}), ElementsAre(1, 2, 3));
  free(2);
  free(1);
  for (const ObjectId o : {-1, 0, 2, 4}) {
    EXPECT_FALSE(valid(o)) << o;
    EXPECT_THROW(free(o), ContractFailure) << o;
  }
  const State saved = save();
  // The count stands at 3, and 1 was freed last, so it heads the list.
  EXPECT_EQ(saved, (State{3, {1, 2}}));
  init();
  load(saved);
  EXPECT_THAT((std::vector{alloc(), alloc(), alloc()}), ElementsAre(1, 2, 4));
  EXPECT_TRUE(valid(2));
}

TEST(Oid, RunsOut) {
  load({max - 1, {}});
  EXPECT_EQ(alloc(), max);
  EXPECT_THROW(alloc(), Exausted);
  free(7);
  EXPECT_EQ(alloc(), 7);
}

}  // namespace
}  // namespace velkaro::Oid
