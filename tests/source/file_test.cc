/*
 * Follows the single object that a plain file stands for, under the empty part name, from import
 * through moves, saving and loading to removal. The object's number decides whether a call to
 * forget or unmade concerns it.
 */
#include "source/file.h"

#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PlainFile : public SourceFixture {
 protected:
  // Two functions shape the kind: one makes the preview, here the path itself, and one opens the
  // file, here by noting its path in "opened".
  KindPtr<Source> files = File::Make({[](const std::string& path) { return preview::Text{path}; },
                                      [this](const std::string& path) { opened = path; }});
  std::string opened;
};

TEST_F(PlainFile, IsOneObjectThatFollowsAMove) {
  const Updates updates = import(files, "notes", "");
  EXPECT_EQ(Syntax::stringizer(std::get<update::Make>(updates.at(0)).descr),
            "file is \"" + directory / "notes" + "\"");

  // A move yields no update, yet the content, the preview and the open command all use the new
  // path afterwards, even after a reload.
  EXPECT_THAT(source->move("/new"), IsEmpty());
  load(saved());
  EXPECT_EQ(Syntax::stringizer(source->content("")), R"(file "/new")");
  EXPECT_EQ(preview_of(""), "/new");
  EXPECT_FALSE(run("", ""));
  EXPECT_TRUE(run("", "open"));
  EXPECT_EQ(opened, "/new");
  EXPECT_THAT(shown(source->final()), ElementsAre("remove 1"));
}

TEST_F(PlainFile, HasNoObjectWhenMissingOrForgotten) {
  source = files->make(directory / "missing");
  EXPECT_THAT(source->init(), IsEmpty());
  EXPECT_EQ(source->parts(), LSet<std::string>{""});
  EXPECT_THAT(source->final(), IsEmpty());

  import(files, "notes", "");
  // The object has number 1, so forgetting number 2 leaves it in place.
  source->forget("", 2);
  EXPECT_EQ(source->oid(""), 1);
  source->forget("", 1);
  load(saved());
  EXPECT_EQ(source->oid(""), Oid::none);
  EXPECT_TRUE(source->parts().is_empty());
  EXPECT_THAT(source->final(), IsEmpty());
}

// Memory ran out before its object was made: a later object of the same identifier is not its,
// and the next update announces it anew, once.
TEST_F(PlainFile, AnObjectLeftUnmadeComesInAtTheNextUpdate) {
  import(files, "notes", "");
  EXPECT_THAT(source->update(), IsEmpty());
  source->unmade("", 2);
  EXPECT_FALSE(source->awaits());
  source->unmade("", 1);
  EXPECT_TRUE(source->awaits());
  load(saved());
  EXPECT_TRUE(source->awaits());
  EXPECT_TRUE(source->parts().is_empty());
  EXPECT_THAT(source->final(), IsEmpty());
  // The file itself has not changed; the object comes back only because it was left unmade, and
  // under a new number.
  EXPECT_THAT(shown(source->update()), ElementsAre("make 2: "));
  EXPECT_FALSE(source->awaits());
  EXPECT_EQ(source->oid(""), 2);
  EXPECT_THAT(source->update(), IsEmpty());
}

}  // namespace
}  // namespace velkaro
