#include "tests/interface/browser/browser_fixture.h"

namespace velkaro::Gui {
namespace {

// The update thread rereads a source, whose parts the screen is listing all the while.
TEST_F(BrowserTest, ListsObjectsWhileTheirSourceChanges) {
  const std::string path = import_bib("a.bib", {"kept"});
  screen.maximum = "1000";
  for (int round = 0; round < 10; ++round) {
    Texts keys = {"kept"};
    for (int i = 0; i < 100; ++i) keys.push_back("k" + std::to_string(100 * round + i));
    write_bib("a.bib", keys);
    browser.awaken([&] { context.push_updates({update::Update_source{path}}); });
    while (screen.tick()) browser.refresh();
    ASSERT_EQ(screen.objects.size(), keys.size());
  }
}

}  // namespace
}  // namespace velkaro::Gui
