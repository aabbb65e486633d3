#include <functional>

#include "interface/browser/context_commands.h"
#include "interface/browser/feature_commands.h"
#include "interface/browser/object_commands.h"
#include "interface/browser/paste.h"
#include "tests/interface/browser/browser_fixture.h"

namespace velkaro::Gui {
namespace {

// A drag as the window makes it: it begins, anything may happen to the views while the button is
// held, and the drop pastes onto the row under it.
class Dragging : public BrowserTest {
 protected:
  Dragging() { make({"Apple", "Fig", "Leek", "Ripe, Sweet"}); }

  void drop_objects_on(const std::string& feature) {
    drop_copy_objects(browser);
    screen.select({feature});
    menu_paste(browser);
    settle();
  }

  // Imports a file while the screen counts the updates down, and refreshes it once they are done.
  void import_meanwhile(const Texts& keys) {
    const std::string path = write_bib("meanwhile.bib", keys);
    browser.awaken([&] { context.init_source(nullptr, path, context.query("all")); });
    settle();
  }
};

TEST_F(Dragging, ObjectsAreThoseSelectedAsTheDragBegan) {
  struct Case {
    const char* meanwhile;
    std::vector<std::size_t> rows;  // selected as the drag begins
    std::function<void()> happen;
    std::vector<ObjectId> ripe;  // after the drop onto Ripe, which the fourth object has already
  };
  const std::vector<Case> cases = {
      {"nothing", {0, 1}, [] {}, {1, 2, 4}},
      {"an import refreshes the list",
       {0, 1},
       [&] { import_meanwhile({"k1", "k2", "k3"}); },
       {1, 2, 4}},
      {"the list no longer shows them",
       {0, 1},
       [&] {
         screen.maximum = "0";
         browser.refresh();
       },
       {1, 2, 4}},
      {"one goes, and a newcomer takes its identifier",
       {0, 1},
       [&] {
         context.remove_obj(1);
         ASSERT_EQ(context.add("Newcomer"), 1);
       },
       {2, 4}},
      {"nothing was selected, and the list is refreshed", {}, [&] { browser.refresh(); }, {4}},
      {"nothing was selected, and then rows are",
       {},
       [&] { screen.object_selection = {0, 1}; },
       {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    menu_close(browser);
    screen.maximum = "10";
    make({"Apple", "Fig", "Leek", "Ripe, Sweet"});
    screen.object_selection = c.rows;
    browser.objects.drag_begin();
    c.happen();
    drop_objects_on("Ripe");
    EXPECT_EQ(objects_of("Ripe"), c.ripe);
  }
}

TEST_F(Dragging, FeaturesAreThoseSelectedAsTheDragBegan) {
  screen.select({"Apple", "Fig"});
  browser.features.drag_begin();
  import_meanwhile({"k1"});
  ASSERT_THAT(screen.selected_features(), IsEmpty()) << "the tree was listed again";

  drop_copy_features(browser);
  screen.select({"Sweet"});
  menu_paste(browser);
  EXPECT_THAT(objects_of("Sweet"), ElementsAre(1, 2, 4));
}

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
