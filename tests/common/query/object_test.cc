/*
 * Exercises the table of objects, which keeps what an object's source says apart from what the
 * user says and merges the two in get_descr. A change to the first kind goes through the source:
 * Notes answers an added feature with its whole new text, and the intrinsic description follows
 * from that. An object without a source has nowhere to send such a change and stays as it is.
 */
#include "common/query/object.h"

#include <gtest/gtest.h>

#include "tests/common/formula/formulas.h"
#include "tests/support/errors.h"
#include "tests/support/tokens.h"

namespace velkaro {
namespace {

// A source that lets features be added, and refuses to take any away.
class Notes final : public Source::Default {
 public:
  using Default::Default;

  Tokens add(const std::string& /*ref*/, const Tokens& feature) override {
    // The text grows from call to call and is returned whole: adding C and then D to "A, B" gives
    // "A, B, C, D".
    said_.emplace_back(Token::Comma);
    append(said_, feature);
    return said_;
  }
  Tokens content(const std::string& ref) const override { return lex(ref); }

  LSet<std::string> parts() const override { return {}; }
  ObjectId oid(const std::string& /*ref*/) const override { return Oid::none; }
  Updates init() override { return {}; }
  Updates final() override { return {}; }
  Updates move(const std::string& /*location*/) override { return {}; }
  std::string url() const override { return "notes"; }
  void save(Writer& /*out*/) const override {}

 private:
  Tokens said_ = lex("A, B");
};

struct NotesKind final : SourceKind {
  std::shared_ptr<Source> make(const std::string& /*location*/) const override {
    return std::make_shared<Notes>(*this);
  }
  // Reads nothing because Notes::save writes nothing. The two must agree, or whatever follows in
  // the saved data is misread.
  std::shared_ptr<Source> load(Reader& /*in*/) const override { return make(""); }
};

class ObjectTable : public testing::Test {
 protected:
  ObjectId make(std::optional<SourceRef> part) {
    const ObjectId o = Oid::alloc();
    table.make(std::move(part), o, descr("A, B"), descr("X, Y"));
    return o;
  }

  // This has to be declared before source, whose initialiser calls it.
  const NotesKind kind;
  const std::shared_ptr<Source> source = kind.make("");
  Object table{Object::init(Gneb::feat())};
};

TEST_F(ObjectTable, WhatTheUserSaysOutlastsWhatTheSourceSays) {
  const ObjectId o = make(std::nullopt);
  // A goes from the intrinsic half and X from the extrinsic one, while Z joins the extrinsic half.
  table.move(o, formula("Z except A except X"));
  EXPECT_EQ(table.get_descr(o), descr("Z, B, Y"));
  EXPECT_EQ(table.get_extr(o), descr("Z, Y"));
  // The new intrinsic half drops B and brings A back, but Z and Y stay, and X stays away.
  table.update(o, descr("A, C"));
  EXPECT_EQ(table.get_descr(o), descr("A, C, Z, Y"));
}

TEST_F(ObjectTable, AnIntrinsicChangeGoesAsFarAsTheSourceAllows) {
  const ObjectId o = make(SourceRef{source, "one"});
  // A disjunction commits to neither side, so neither C nor D is added.
  table.move_intr(o, formula("not A and C or D"));
  EXPECT_EQ(table.get_descr(o), descr("A, B, X, Y"));
  table.move_intr(o, formula("C and D except A"));
  EXPECT_EQ(table.get_descr(o), descr("A, B, C, D, X, Y"));

  const ObjectId sourceless = make(std::nullopt);
  table.move_intr(sourceless, formula("C"));
  EXPECT_EQ(table.get_descr(sourceless), descr("A, B, X, Y"));
}

TEST_F(ObjectTable, RefusesObjectsThatItDoesNotHold) {
  // Both checks on 1 run before this test allocates an identifier. They break a contract, whereas
  // an allocated identifier without an entry gives NotFound.
  EXPECT_EQ(error_of([&] { table.remove(1); }), ContractFailure("common/object", 136).what());
  EXPECT_THROW(table.get_descr(1), ContractFailure);
  const ObjectId allocated = Oid::alloc();
  EXPECT_THROW(table.get_content(allocated), NotFound);
  EXPECT_THROW(table.move(allocated, formula("A")), NotFound);
  EXPECT_THROW(table.update(allocated, {}), NotFound);
  EXPECT_FALSE(table.holds(allocated));
  EXPECT_TRUE(Oid::valid(allocated));
}

TEST_F(ObjectTable, IsSavedWithItsSourcesShared) {
  const ObjectId one = make(SourceRef{source, "one"});
  // Leaves a gap among the identifiers that are saved.
  table.remove(make(std::nullopt));
  const ObjectId sourceless = make(std::nullopt);
  const ObjectId two = make(SourceRef{source, "two"});
  Writer out;
  SharedInstances<Source> saving(kind);
  table.save(out, saving);

  Reader in(out.payload());
  SharedInstances<Source> loading(kind);
  const Object loaded(Object::load(Gneb::feat(), in, loading));
  // This compares pointers: the source that both objects share must be loaded once, not once for
  // each.
  EXPECT_EQ(loaded.get_source_ref(one)->source, loaded.get_source_ref(two)->source);
  EXPECT_EQ(loaded.get_content(two), lex("two"));
  EXPECT_EQ(loaded.get_content(sourceless), Tokens());
  EXPECT_EQ(loaded.get_extr(two), descr("X, Y"));
  EXPECT_EQ(loaded.get_descr(two), descr("A, B, X, Y"));
}

}  // namespace
}  // namespace velkaro
