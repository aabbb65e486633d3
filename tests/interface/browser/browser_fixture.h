#pragma once

#include <gmock/gmock.h>

#include "interface/browser/browser.h"
#include "interface/browser/browsing_commands.h"
#include "tests/interface/browser/fake_screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_context.h"

namespace velkaro::Gui {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A browser on the application's own logic, sources and wells.
class BrowserTest : public testing::Test {
 protected:
  // Waits for the updates, and lets the browser notice.
  void settle() {
    context.wait_updates();
    EXPECT_FALSE(screen.tick());
  }

  void make(const Texts& descriptions) {
    for (const std::string& description : descriptions) context.add(description);
    browser.refresh();
  }

  // Imports a file of articles that have nothing but their keys.
  std::string import_bib(const std::string& name, const Texts& keys) {
    std::string path = write_bib(name, keys);
    context.import_file(path);
    browser.refresh();
    return path;
  }

  std::string write_bib(const std::string& name, const Texts& keys) {
    std::string text;
    for (const std::string& key : keys) text += "@article{" + key + ", note = {none}}\n";
    return scratch.write(name, text);
  }

  void type(const std::string& text) { entry_wq_activated(browser, text); }
  void expand(const std::string& feature) {
    browser.features.row_expanded(screen.path_of(feature));
  }

  // The objects of a query, whatever the screen shows.
  std::vector<ObjectId> objects_of(const std::string& text) {
    return context.objects(text).elements();
  }

  FakePlatform platform;
  ScratchDirectory scratch;
  TestContext context;
  FakeScreen screen;
  Browser browser{context, screen};
};

}  // namespace velkaro::Gui
