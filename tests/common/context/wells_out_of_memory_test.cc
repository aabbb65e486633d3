// Wells when memory runs out. One whose rewriting had to be given up is written again once there is
// room, across a save and a reopen; one that is made or renamed as memory runs out keeps its file
// and its entry in the registry in step, at whichever allocation it fails.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/failing_allocations.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class WellsShortOfMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  }

  // A context of two entries, with a well of those that are cited, which is "one".
  void open() {
    context.reset();
    for (const std::string& name : written()) std::filesystem::remove(files / name);
    context = std::make_unique<TestContext>();
    context->import_file(bibliography);
    cite("one");
    context->init_well(well, context->query("Cited"));
    context->wait_updates();
  }

  void cite(const std::string& key) {
    const ObjectId o = context->objects("ref is \"" + key + "\"").elements().at(0);
    context->move_obj(o, context->query("Cited"));
  }

  // Cites "two", and has memory run out in the update thread as the well is rewritten.
  void cite_two_as_the_rewrite_runs_out() {
    {
      const Threads_common::Lock lock;
      cite("two");
      FailingAllocations::fail_at(1, false, true);
    }
    context->wait_updates();
    FailingAllocations::stop();
    ASSERT_TRUE(FailingAllocations::failed());
    ASSERT_THAT(context->take_reports(), ElementsAre(HasSubstr("wells were not written")));
    ASSERT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), Not(HasSubstr("two"))));
  }

  // The only names in the directory, but for the bibliography.
  std::vector<std::string> written() const {
    std::vector<std::string> names = files.names();
    std::erase(names, "mine.bib");
    return names;
  }

  FakePlatform platform;
  ScratchDirectory files;
  const std::string bibliography =
      files.write("mine.bib", "@misc{one, year = 2000}\n@misc{two, year = 2001}\n");
  const std::string well = files / "out.bib";
  std::unique_ptr<TestContext> context;
};

TEST_F(WellsShortOfMemory, AreWrittenByTheNextUpdateThatGoesThrough) {
  open();
  cite_two_as_the_rewrite_runs_out();
  context->add("Idea");
  EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), HasSubstr("two")));
  EXPECT_THAT(context->take_reports(), testing::IsEmpty());
}

TEST_F(WellsShortOfMemory, AreWrittenBySaveAtTheLatest) {
  open();
  cite_two_as_the_rewrite_runs_out();
  context->save(files / "saved");
  EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), HasSubstr("two")));
  // Written, it is due no more: the reopened context leaves its file alone.
  files.write("out.bib", "left alone");
  context.reset();
  TestContext reopened;
  reopened.load(files / "saved");
  reopened.wait_updates();
  EXPECT_EQ(files.read("out.bib"), "left alone");
}

// A rewrite still pending in a saved context makes its well due once the file is opened again, so
// that a save at once writes it, before the update thread has come to it.
TEST_F(WellsShortOfMemory, PendingInTheFileAreWrittenByASaveRightAfterTheOpen) {
  open();
  {
    const Threads_common::Lock lock;
    cite("two");
    context->save(files / "pending");
  }
  context.reset();
  files.write("out.bib", "stale");
  TestContext reopened;
  const Threads_common::Lock lock;
  reopened.load(files / "pending");
  reopened.save(files / "again");
  EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), HasSubstr("two")));
}

// A well that is due stays due through a change of it that memory cuts short, at whichever
// allocation that fails, and through a rename: the next update that goes through writes it.
TEST_F(WellsShortOfMemory, StayDueThroughChangesOfThem) {
  // Each makes the change ready, with what it allocates of its own, for memory to run out in.
  using Change = std::function<void()>;
  const std::vector<std::pair<std::string, std::function<Change(TestContext&)>>> changes = {
      {"rewriting it", [&](TestContext& c) { return [&] { c.update_well(well); }; }},
      {"moving it",
       [&](TestContext& c) {
         return [&, query = c.query("Cited or not Cited")] { c.move_well(well, query); };
       }},
      {"renaming it",
       [&](TestContext& c) {
         return [&, name = files / "new.bib"] { c.relocate_well(well, name); };
       }},
  };
  for (const auto& [what, ready] : changes) {
    std::size_t failures = 0;
    for (std::size_t n = 1;; ++n) {
      SCOPED_TRACE(what + ", allocation " + std::to_string(n));
      open();
      cite_two_as_the_rewrite_runs_out();
      const Change change = ready(*context);
      {
        const Threads_common::Lock lock;
        FailingAllocations::fail_at(n);
        try {
          change();
        } catch (const Failure& error) {
          EXPECT_THAT(error.what(), HasSubstr("Memory ran out"));
        }
        FailingAllocations::stop();
      }
      const bool failed = FailingAllocations::failed();
      context->add("Idea");
      const std::string name =
          std::filesystem::path(context->get_wells_all().at(0).second).filename();
      EXPECT_THAT(written(), ElementsAre(name));
      EXPECT_THAT(files.read(name), AllOf(HasSubstr("one"), HasSubstr("two")));
      if (!failed) break;
      ++failures;
    }
    EXPECT_GT(failures, 0U);
  }
}

// Memory runs out at each allocation of the save in turn. Either the save says so, or the file it
// leaves reopens to a well that is written whole, even when the save could not write it.
TEST_F(WellsShortOfMemory, StayDueInTheSavedContextUntilWritten) {
  bool kept_due = false;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    open();
    cite_two_as_the_rewrite_runs_out();
    const std::string saved_as = files / "saved";
    bool saved = true;
    FailingAllocations::fail_at(n);
    try {
      context->save(saved_as);
    } catch (const Failure& error) {
      EXPECT_THAT(error.what(), HasSubstr("Memory ran out"));
      saved = false;
    }
    FailingAllocations::stop();
    if (!FailingAllocations::failed()) break;
    if (!saved) continue;

    const bool written_by_save = files.read("out.bib").find("two") != std::string::npos;
    kept_due = kept_due || !written_by_save;
    context.reset();
    files.write("out.bib", "stale");
    EXPECT_EQ(files.names(), (std::vector<std::string>{"mine.bib", "out.bib", "saved.neb"}));
    TestContext reopened;
    reopened.load(files / "saved");
    reopened.wait_updates();
    if (!written_by_save) {
      EXPECT_THAT(files.read("out.bib"), AllOf(HasSubstr("one"), HasSubstr("two")));
    }
  }
  EXPECT_TRUE(kept_due);
}

// Whatever allocation fails, the well is either renamed, file and entry both, or not at all, and
// it goes on following its query under the name it has.
TEST_F(WellsShortOfMemory, AreRenamedWholeOrNotAtAll) {
  std::size_t failures = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    open();
    const std::string new_name = files / "new.bib";
    {
      const Threads_common::Lock lock;
      FailingAllocations::fail_at(n);
      try {
        context->relocate_well(well, new_name);
      } catch (const Failure& error) {
        EXPECT_THAT(error.what(), HasSubstr("Memory ran out"));
      }
      FailingAllocations::stop();
    }
    if (!FailingAllocations::failed()) break;
    ++failures;

    const auto wells = context->get_wells_all();
    ASSERT_EQ(wells.size(), 1U);
    const std::string name = std::filesystem::path(wells[0].second).filename();
    EXPECT_THAT(written(), ElementsAre(name));
    cite("two");
    context->wait_updates();
    EXPECT_THAT(files.read(name), HasSubstr("two"));
    EXPECT_THAT(written(), ElementsAre(name));
  }
  EXPECT_GT(failures, 5U);
}

// Whatever allocation fails, the well is either made, with its file and its rule, or not at all:
// then no file is written, and no rule of it is left to queue rewrites.
TEST_F(WellsShortOfMemory, AreMadeWholeOrNotAtAll) {
  std::size_t failures = 0;
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    open();
    const Prop cited = context->query("Cited");
    const std::string name = files / "other.bib";
    const Threads_common::Lock lock;
    FailingAllocations::fail_at(n);
    bool made = true;
    try {
      context->init_well(name, cited);
    } catch (const Failure& error) {
      EXPECT_THAT(error.what(), HasSubstr("Memory ran out"));
      made = false;
    }
    FailingAllocations::stop();
    if (!FailingAllocations::failed()) break;
    ++failures;

    EXPECT_EQ(context->get_wells_all().size(), made ? 2U : 1U);
    const std::vector<std::string> expected = made
                                                  ? std::vector<std::string>{"other.bib", "out.bib"}
                                                  : std::vector<std::string>{"out.bib"};
    EXPECT_EQ(written(), expected);
    cite("two");
    EXPECT_EQ(context->nb_updates(), made ? 2U : 1U);
  }
  EXPECT_GT(failures, 5U);
}

}  // namespace
}  // namespace velkaro
