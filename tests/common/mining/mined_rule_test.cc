/*
 * Checks that rules split the objects as expected and survive being written to a file and read
 * back, in the same context or in another. The rules under test are members built on the fixture's
 * table. Damage is done by hand to the bytes of a saved file: rules stand there one after another,
 * so those before the damage must still be read.
 */
#include "common/mining/rule_file.h"
#include "tests/common/mining/mining_fixture.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"

namespace velkaro::Mining {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MinedRules : public MiningFixture {
 protected:
  std::vector<MinedRule> read_back(std::string_view bytes) {
    directory.write("other.vkr", bytes);
    return context.input_rules(directory / "other");
  }

  // The parts are made before the rule, so that none that may throw follows one that owns memory.
  MinedRule rule(std::string label, const std::string& conclusion, std::vector<Literal> premise) {
    Prop query = context.query(conclusion);
    return {std::move(label), std::move(query), std::move(premise)};
  }

  // Members are set in the order of their declaration: the rules need the context of the base
  // class, and name needs directory.
  const Ext all = context.extent();
  const MinedRule planted =
      rule("planted", "Flies", {{true, feature("Wings")}, {true, feature("Light")}});
  const MinedRule loose =
      rule("", "Flies or not Wings", {{true, feature("Wings")}, {false, feature("Night")}});
  const ScratchDirectory directory;
  const std::string name = directory / "rules";
};

TEST_F(MinedRules, SplitTheObjects) {
  // The four sets are premise with conclusion, conclusion alone, premise alone, and neither.
  EXPECT_EQ(context.eval_rule(planted, all), (Contingency{{1, 2, 3}, {}, {}, {4, 5, 6, 7, 8}}));
  EXPECT_EQ(context.eval_rule(loose, {2, 3, 4, 5, 6}), (Contingency{{2}, {3, 6}, {4}, {5}}));
  EXPECT_EQ(context.eval_rule({"", planted.conclusion, {}}, {3, 4}),
            (Contingency{{3}, {}, {4}, {}}));
  for (const ObjectId o : all.elements()) {
    EXPECT_EQ(context.rule_covered(o, loose), o == 1 || o == 2 || o == 4) << o;
  }
}

TEST_F(MinedRules, AreReadUpToTheFirstThatIsDamaged) {
  context.output_rules(name, {});
  EXPECT_EQ(directory.read("rules.vkr"), "");
  context.output_rules(name, {planted});
  const std::string first = directory.read("rules.vkr");
  context.output_rules(name, {planted, loose});
  const std::string whole = directory.read("rules.vkr");
  EXPECT_THAT(context.input_rules(name), ElementsAre(planted, loose));

  // The bytes from first.size() on belong to the second rule. Changing a bit or cutting the file
  // there must leave the first rule whole.
  for (std::size_t at = first.size(); at < whole.size(); ++at) {
    std::string damaged = whole;
    damaged[at] ^= 1;
    EXPECT_THAT(read_back(damaged), ElementsAre(planted)) << at;
    EXPECT_THAT(read_back(whole.substr(0, at)), ElementsAre(planted)) << at;
  }
  // Here the frame is intact and its content is not; reading stops before the good rule that
  // follows.
  EXPECT_THAT(read_back(frame(RuleFile::format, "nonsense") + first), IsEmpty());
  EXPECT_THROW(context.input_rules(directory / "missing"), SystemError);
  for (const std::string& name : directory.special_files(".vkr")) {
    EXPECT_THROW(context.input_rules(directory / name.substr(0, name.size() - 4)), SystemError);
  }
}

TEST_F(MinedRules, KeepTheirMeaningInAnotherContext) {
  context.output_rules(name, {planted, loose});
  context.init();
  // The long first row makes features known in another order than in the fixture, so a rule that
  // relied on the old numbering would come back with another meaning.
  for (const char* row : {"Stone, Heavy, Grey, Round", "Flies", "Light, Wings"}) context.add(row);

  const std::vector<MinedRule> rules = context.input_rules(name);
  ASSERT_EQ(rules.size(), 2);
  EXPECT_EQ(context.eval_rule(rules[0], {1, 2, 3}), (Contingency{{}, {2}, {3}, {1}}));
  EXPECT_EQ(rules[1].conclusion, context.query("Flies or not Wings"));
  EXPECT_THROW(context.eval_rule(planted, {1}), Failure);
}

TEST_F(MinedRules, AFailedWriteLeavesTheFile) {
  context.output_rules(name, {planted});
  // The platform is faked after the good write, so the failure can only strike what follows.
  FakePlatform platform;
  platform.fail_operation(3);
  EXPECT_THROW(context.output_rules(name, {loose}), SystemError);
  EXPECT_THAT(context.input_rules(name), ElementsAre(planted));
}

}  // namespace
}  // namespace velkaro::Mining
