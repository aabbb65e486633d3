#include "interface/browser/context_commands.h"
#include "tests/interface/browser/browser_fixture.h"

namespace velkaro::Gui {
namespace {

// A drag as the window makes it: it begins, anything may happen to the views while the button is
// held, and the drop pastes onto the row under it.
class Dragging : public BrowserTest {
 protected:
  Dragging() { make({"Apple", "Fig", "Leek", "Ripe, Sweet"}); }

  // Imports a file while the screen counts the updates down, and refreshes it once they are done.
  void import_meanwhile(const Texts& keys) {
    const std::string path = write_bib("meanwhile.bib", keys);
    browser.awaken([&] { context.init_source(nullptr, path, context.query("all")); });
    settle();
  }
};

// The list is listed again after every change, and a user about to drag must not lose the rows.
TEST_F(Dragging, TheListKeepsTheSelectedObjectsThatItStillShows) {
  screen.object_selection = {1, 2, 3};  // Fig, Leek, Ripe
  const auto selected = [&] {
    std::vector<ObjectId> objects;
    for (const std::size_t row : screen.object_selection) {
      objects.push_back(screen.objects[row].oid);
    }
    return objects;
  };

  import_meanwhile({"k1"});
  EXPECT_THAT(selected(), ElementsAre(2, 3, 4));

  context.remove_obj(3);
  ASSERT_EQ(context.add("Newcomer"), 3);
  browser.refresh();
  EXPECT_THAT(selected(), ElementsAre(2, 4)) << "the identifier stands for another object now";

  context.remove_obj(1);
  browser.refresh();
  EXPECT_THAT(screen.object_selection, ElementsAre(0, 2)) << "the rows moved up";

  screen.maximum = "2";
  browser.objects.extent_refresh();
  EXPECT_THAT(selected(), ElementsAre(2));

  menu_close(browser);
  make({"Apple", "Fig"});
  EXPECT_THAT(screen.object_selection, IsEmpty()) << "another context";
}

}  // namespace
}  // namespace velkaro::Gui
