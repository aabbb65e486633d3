/*
 * Compares a set of integers kept as runs with a plain std::set that gets the same changes. Random
 * pairs are built step by step, then union, intersection, difference, subset and saving are
 * checked on both sides. Fixed cases cover reading from the greatest element down and adding
 * pieces in front. The generator has a fixed seed, so a failing round comes back on the next run.
 */
#include "src/sets/cis.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using Model = std::set<int>;

// The same elements, in runs that do not touch.
void expect_same(const Cis& set, const Model& model) {
  std::vector<Cis::Run> runs;
  for (const int x : model) {
    // The model is walked upwards, so a run opens where x - 1 is missing and otherwise grows: {1,
    // 2, 5} gives 1 to 2 and 5 to 5. This also demands that neighbouring runs in the set have been
    // joined.
    if (!model.contains(x - 1)) runs.push_back({x, x});
    runs.back().high = x;
  }
  ASSERT_EQ(set.runs(), runs);
  ASSERT_EQ(set.cardinal(), model.size());
  ASSERT_EQ(set.elements(), std::vector(model.begin(), model.end()));
}

Model combined(const Model& a, const Model& b, const auto& algorithm) {
  Model result;
  algorithm(a, b, std::inserter(result, result.end()));
  return result;
}

// From nearly empty to nearly full, so that few runs meet many.
std::pair<Cis, Model> random_set(std::mt19937& random) {
  Cis set;
  Model model;
  // From 0 to 7 steps in 8 remove, on average, which decides how full the set becomes.
  const unsigned removals_in_8 = random() % 8;
  // The bound is a power of two from 2 to 1024, so there are between 0 and 1023 steps and small
  // sets come up often.
  for (unsigned steps = random() % (2U << random() % 10); steps > 0; --steps) {
    const int x = static_cast<int>(random() % 120);
    EXPECT_EQ(set.mem(x), model.contains(x));
    if (random() % 8 < removals_in_8) {
      set.remove(x);
      model.erase(x);
    } else {
      set.add(x);
      model.insert(x);
    }
  }
  return {set, model};
}

TEST(Cis, AgreesWithAnOrdinarySet) {
  std::mt19937 random(1);
  for (int round = 0; round < 1000 && !HasFailure(); ++round) {
    const auto [a, model_a] = random_set(random);
    const auto [b, model_b] = random_set(random);
    expect_same(a, model_a);
    expect_same(a.union_(b), combined(model_a, model_b, std::ranges::set_union));
    expect_same(a.inter(b), combined(model_a, model_b, std::ranges::set_intersection));
    expect_same(a.diff(b), combined(model_a, model_b, std::ranges::set_difference));
    // std::ranges::includes asks whether its first range holds the second, hence the swapped
    // order.
    EXPECT_EQ(a.subset(b), std::ranges::includes(model_b, model_a));
    EXPECT_TRUE(a.inter(b).subset(b));
    EXPECT_EQ(Cis::union_r(std::vector{b, a, b}), a.union_(b));

    Writer out;
    out.put(a);
    EXPECT_EQ(Reader(out.payload()).get<Cis>(), a);
  }
}

TEST(Cis, IsReadFromTheGreatestElementDown) {
  const Cis set = {2, 5, 1, 3, 2};
  // The elements come as 5, 3, 2, 1 and each adds a digit: 5, 53, 532, 5321. The repeated 2 counts
  // once.
  EXPECT_EQ(set.fold([](int number, int x) { return 10 * number + x; }, 0), 5321);

  const auto first_piece = [](const Cis& s) {
    using Piece = std::vector<int>;
    // step picks one function: for the empty set, for a greatest element standing alone, or for a
    // greatest run. {0, 2, 3} gives the run from 3 down to 2 and a rest of one element.
    return s.step(
        [] { return Piece{}; }, [](int x, const Cis& rest) { return Piece{x, rest.cardinal()}; },
        [](Cis::Run run, const Cis& rest) { return Piece{run.high, run.low, rest.cardinal()}; });
  };
  EXPECT_THAT(first_piece(set), ElementsAre(5, 3));
  EXPECT_THAT(first_piece({0, 2, 3}), ElementsAre(3, 2, 1));
  EXPECT_THAT(first_piece(Cis::empty()), ElementsAre());
}

TEST(Cis, PiecesGoOnlyInFront) {
  Cis set = Cis::singleton(0);
  // The high end comes first. 3 down to 1 touches 0 and joins it, while 8 down to 9 is empty and
  // adds nothing.
  set.cons_interv(3, 1);
  set.cons_interv(8, 9);
  set.cons_single(5);
  expect_same(set, {0, 1, 2, 3, 5});

  const auto failure = [](int code) {
    return std::string(ContractFailure("src/cis", code).what());
  };
  // A piece must lie wholly above the greatest element. The code in the message depends on the
  // call and on whether a lone element or a run is in front.
  EXPECT_EQ(error_of([] { Cis{3}.cons_single(3); }), failure(30));
  EXPECT_EQ(error_of([] { Cis{2, 3}.cons_single(3); }), failure(31));
  EXPECT_EQ(error_of([] { Cis{3}.cons_interv(4, 3); }), failure(38));
  EXPECT_EQ(error_of([] { Cis{2, 3}.cons_interv(3, 3); }), failure(44));
}

}  // namespace
}  // namespace velkaro
