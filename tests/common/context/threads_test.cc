// These mean most under ThreadSanitizer.
#include <thread>

#include "tests/common/context/library.h"

namespace velkaro {
namespace {

// Gives the tests one file of 1500 entries to import, enough for other threads to read, save and
// load while the update thread is still at work on it.
class Threads : public Library {
 protected:
  // A multiple of both 50 and 6, so that the divisions in the tests are exact: 30 entries share a
  // year, and a sixth of the file is 250.
  static constexpr int entries = 1500;

  Threads() {
    std::string text;
    for (int i = 0; i < entries; ++i) {
      const std::string n = std::to_string(i);
      text += entry("key" + n, "title = {Word" + n + " common}, year = " + std::to_string(i % 50));
    }
    files.write("papers/a.bib", text);
  }

  // All that the window does while it waits, and more.
  void browse(const Prop& tagged) {
    // The two steps forward, wq_incr and look_at, are matched by wq_back and wv_back below, so
    // that repeated calls do not pile up places or views.
    context.wq_incr([&](const Prop&) { return tagged; });
    context.look_at("title");
    for (const Increment& increment : context.links({}).increments) {
      for (const Feature& f : context.propr_logs(increment)) context.print(f);
    }
    context.wv_back();
    context.extent().iter([&](ObjectId o) { context.preview_obj(o); });
    context.wq_back();
    context.entails(feature("Tag"), feature("Other"));
    context.entails_descr(context.update(context.feats_of_query(tagged), tagged), feature("Other"));
  }
};

TEST_F(Threads, ShareTheContextDuringAnImport) {
  rule("year = 7", ChangeKind::Extr, "Tag");
  context.push_updates({lexed<update::Add_axiom>("Tag", "Other", std::string())});
  const Prop tagged = context.query("Tag");
  context.init_source(nullptr, "papers", Prop::All());
  {
    // The inner block joins this thread before the counts are checked. Both browsers stop once no
    // update is left.
    const std::jthread second_browser([&] {
      while (context.nb_updates() > 0) browse(tagged);
    });
    for (int round = 0; context.nb_updates() > 0; ++round) {
      browse(tagged);
      context.query("title contains {\"word" + std::to_string(round) + "\"}");
      if (round % 200 == 0) context.export_({}, "during");
    }
  }
  EXPECT_EQ(context.count(), entries);
  // The rule gives Tag to the 30 entries of year 7, and the axiom leads from Tag to Other.
  EXPECT_EQ(context.count("Other"), entries / 50);
}

TEST_F(Threads, LoseNothingWhenAnImportIsSavedAndLoadedHalfway) {
  context.init_source(nullptr, "papers", context.query("Tag"));
  // Rounds wait for 250, 500 and so on up to 1250 objects, so every save and load falls before the
  // last of the 1500. The rest of the import must survive in the saved file.
  for (int round = 1; round <= 5; ++round) {
    while (context.count() < round * entries / 6) std::this_thread::yield();
    context.save("halfway");
    context.load("halfway");
  }
  context.wait_updates();
  EXPECT_EQ(context.count("Tag and title contains {\"comm\""), entries);
}

TEST(UpdateThread, StopsWithWorkStillQueued) {
  {
    TestContext context;
    // Declared after the context, the lock is released before the context is destroyed, which
    // therefore happens with updates still queued.
    const Threads_common::Lock lock;
    for (int i = 0; i < 20'000; ++i) context.make_obj(descr("n = " + std::to_string(i)), Prop());
  }
  EXPECT_EQ(TestContext().add("First"), 1);
}

}  // namespace
}  // namespace velkaro
