// What the update thread could not do for want of memory is told in the window, once the work is
// done, and the window goes on.
#include "interface/browser/registry_commands.h"
#include "tests/interface/browser/browser_fixture.h"
#include "tests/support/failing_allocations.h"

namespace velkaro::Gui {
namespace {

class OutOfMemory : public BrowserTest {};

TEST_F(OutOfMemory, TheWindowShowsWhatTheUpdateThreadReports) {
  if (!FailingAllocations::available()) GTEST_SKIP() << "operator new is not ours to replace";
  const std::string path = write_bib("papers.bib", {"a1", "a2", "a3"});
  {
    const Threads_common::Lock lock;
    menu_import_file(browser);
    screen.choose(path);
    // The first allocation of the update thread, in the first record that it makes.
    FailingAllocations::fail_at(1, false, true);
  }
  context.wait_updates();
  FailingAllocations::stop();
  ASSERT_TRUE(FailingAllocations::failed());

  EXPECT_FALSE(screen.tick());
  ASSERT_THAT(screen.errors, ElementsAre(HasSubstr("Memory ran out while importing " + path)));
  EXPECT_THAT(screen.errors[0], HasSubstr("0 of 3 records came in"));
  EXPECT_EQ(screen.out_of, 0);

  // Told once, and the window answers as before.
  type("all");
  settle();
  EXPECT_EQ(screen.errors.size(), 1U);
}

}  // namespace
}  // namespace velkaro::Gui
