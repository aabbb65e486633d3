/*
 * Checks that a chain of kinds tries its members in order, that saved instances come back under
 * the kind that made them with their sharing intact, and that implicit relative paths become
 * absolute. Each Thing refers to its maker, so comparing addresses shows which kind answered.
 */
#include "common/contract/kind.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/contract/shared_instances.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

struct Thing {
  const Kind<Thing>& kind() const { return maker; }
  void save(Writer& out) const { out.put(location); }

  // A reference, so the kind must outlive the Thing; the fixture keeps its kinds for the whole
  // test.
  const Kind<Thing>& maker;
  std::string location;
};

// Takes the locations with one ending.
class Ending final : public Kind<Thing> {
 public:
  explicit Ending(std::string ending) : ending_(std::move(ending)) {}

  std::shared_ptr<Thing> make(const std::string& location) const override {
    if (!location.ends_with(ending_)) throw InvalidArgument("no " + ending_);
    return std::make_shared<Thing>(Thing{*this, location});
  }
  std::shared_ptr<Thing> load(Reader& in) const override { return make(in.get<std::string>()); }

 private:
  std::string ending_;
};

class Kinds : public testing::Test {
 protected:
  using Chain = KindUnion<Thing>;
  const KindPtr<Thing> first_ = std::make_shared<Ending>("ab");
  const KindPtr<Thing> second_ = std::make_shared<Ending>("b");
  const KindPtr<Thing> third_ = std::make_shared<Ending>("c");
  // Both first_ and second_ accept "ab", so the order of the union decides who makes it.
  const KindPtr<Thing> chain_ = Chain::Make(first_, Chain::Make(second_, third_));
};

TEST_F(Kinds, AreTriedInOrder) {
  EXPECT_EQ(&chain_->make("ab")->kind(), first_.get());
  EXPECT_EQ(&chain_->make("b")->kind(), second_.get());
  // No kind takes "d", and the error that gets through is that of the last one tried.
  EXPECT_EQ(error_of([&] { chain_->make("d"); }), "no c");
}

TEST_F(Kinds, InstancesAreLoadedByTheirOwnKindAndStayShared) {
  // Made by second_ directly, although the chain would give "ab" to first_. Loading must therefore
  // find the saved kind instead of asking the chain to make the location anew.
  const auto shared = second_->make("ab");
  Writer out;
  SharedInstances<Thing> saving(*chain_);
  for (const auto& thing : {shared, {}, third_->make("c"), shared}) saving.save(out, thing);

  Reader in(out.payload());
  SharedInstances<Thing> loading(*chain_);
  const auto loaded = loading.load(in);
  EXPECT_EQ(&loaded->kind(), second_.get());
  EXPECT_EQ(loading.load(in), nullptr);
  EXPECT_EQ(loading.load(in)->location, "c");
  EXPECT_EQ(loading.load(in), loaded);
}

TEST(PathOfString, MakesOnlyImplicitPathsAbsolute) {
  for (const char* path : {"/a/../b", "./a", "../a"}) EXPECT_EQ(path_of_string(path), path);
  EXPECT_EQ(path_of_string(".a/b"), std::filesystem::current_path() / ".a/b");
}

}  // namespace
}  // namespace velkaro
