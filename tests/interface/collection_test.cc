// A directory tree with every kind of file, through the real engine.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "common/contract/oid.h"
#include "tests/source/mp3/mp3_bytes.h"
#include "tests/source/source_fixture.h"
#include "tests/support/test_context.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The three entries share the key k, so the key alone cannot tell which record is which after an
// edit.
constexpr const char* lattices = R"(@article{k, author = {J{\"o}rg Wille}, title = {Lattices}})";
constexpr const char* queries = "@book{k, title = {Queries}, year = 2004, date-added = {today}}";
constexpr const char* views = "@misc{k, title = {Views}, number = {TR-7}}";

std::string mail(const std::string& subject) {
  return "From - x\nDate: 3 May 2004 09:05 GMT\nFrom: ann@host\nSubject: " + subject + "\n\nHi\n";
}

// The zero byte before the title is the ID3 mark for Latin-1 text. The hundred frames give the
// song the duration of 2 that a query below looks for.
std::string song(const std::string& title) {
  return id3v2_tag(3, id3v2_frame(3, "TIT2", '\0' + title)) + repeated(audio_frame(), 100);
}

// Records come in look-alikes: entries with one key, mails with the same date and sender, links
// with the same address. The tests tag one of each and follow the tag through edits, moves and
// saved contexts.
class Collection : public testing::Test {
 protected:
  Collection() {
    write_papers({lattices, queries, views});
    home.write("mail/Inbox", mail("Lunch") + mail("Dinner"));
    // The mailbox has no extension of its own and is recognised by this file beside it, which may
    // be empty.
    home.write("mail/Inbox.msf", "");
    home.write("html/links.html", R"(<H3>Work</H3><DL><A HREF="http://a.org/">First</A></DL>
                                     <A HREF="http://a.org/">Second</A>)");
    home.write("mp3/song.mp3", song("Tune"));
    home.write("photos/sea.jpg", "");
    home.write("photos/ignored.txt", "");
    // The link leads from photos back to the top, so an import that followed it would meet the
    // same files again.
    std::filesystem::create_symlink("..", home / "photos/up");
    context.import_file(home.path());
  }

  void write_papers(const Strings& entries) { home.write("bib/papers.bib", join(entries, "\n")); }

  // Returns only when the updates are done, so that a caller can count objects or read wells at
  // once.
  void update_all() {
    for (const std::string& name : context.get_sources_all()) context.update_source(name);
    context.wait_updates();
  }

  // Gives a feature to the objects of a query.
  void tag(const std::string& query, const std::string& feature) {
    context.objects(query).iter([&](ObjectId o) { context.move_obj(o, context.query(feature)); });
    context.wait_updates();
  }

  // Only for objects with a text preview: std::get throws for a picture.
  Strings previews(const std::string& query) {
    Strings texts;
    context.objects(query).iter([&](ObjectId o) {
      texts.push_back(std::get<preview::Text>(*context.preview_obj(o)).text);
    });
    return texts;
  }

  void tag_one_of_each_twin() {
    for (const char* query :
         {R"(title is "Views")", R"(subject is "Dinner")", R"(title is "Second")"}) {
      tag(query, "Kept");
    }
  }

  static auto are_the_tagged_twins() {
    return UnorderedElementsAre("[k] Views. ", "Dinner, ann@host, 3 May 2004", "Second");
  }

  // Members are destroyed in reverse order, so the context goes first, while the directories and
  // the platform that it uses still exist.
  FakePlatform platform;
  ScratchDirectory home;
  ScratchDirectory out;
  TestContext context;
};

TEST_F(Collection, EveryKindIsFoundByItsFeatures) {
  // Three entries, two mails, two links, one song and one picture. The text file in photos and the
  // empty summary file add nothing.
  EXPECT_EQ(context.count(), 9);
  // Work matches one link only, since the second stands after the end of the list under that
  // heading. The mails' 09:05 is matched by 9:5:0.
  const std::pair<const char*, int> counts[] = {
      {R"(author is "Wille, J.")", 1},
      {R"(ref is "k")", 3},
      {"year = 2004 and date_added", 1},
      {R"(date = may 2004 and time = 9:5:0 and from is "ann@host")", 2},
      {R"(url is "http://a.org/")", 2},
      {"Work", 1},
      {R"(title is "Tune" and duration = 2)", 1},
      {R"(file contains ".jpg")", 1},
  };
  for (const auto& [query, count] : counts) EXPECT_EQ(context.count(query), count) << query;
}

TEST_F(Collection, FollowsEditsAndKeepsTheTags) {
  tag_one_of_each_twin();
  // Lattices goes, Views moves up and has its number replaced by a note, and one entry is new. In
  // the mailbox Dinner moves from second to first place.
  write_papers({queries, "@misc{k, title = {Views}, note = {Revised}}", "@misc{new, a = 1}"});
  home.write("mail/Inbox", mail("Dinner") + mail("Breakfast"));
  home.write("mp3/song.mp3", song("Remix"));
  home.write("photos/new/sky.jpg", "");
  update_all();

  // Three entries, two mails, two links, one song and now two pictures.
  EXPECT_EQ(context.count(), 10);
  EXPECT_EQ(context.count(R"(author or title is "Tune" or subject is "Lunch")"), 0);
  // One object for each part: the renamed song, the new mail, and Views, which has kept its tag
  // and gained a note.
  EXPECT_EQ(context.count(R"(title is "Remix" or subject is "Breakfast" or (Kept and note))"), 3);
  EXPECT_THAT(previews("Kept"), are_the_tagged_twins());
}

TEST_F(Collection, FeedsEveryKindOfWell) {
  tag_one_of_each_twin();
  context.init_well(out / "kept.bib", context.query("Kept"));
  context.init_well(out / "photos.gqv", context.query(R"(file contains ".jpg")"));
  context.init_well(out / "songs.m3u", context.query("duration"));
  EXPECT_EQ(out.read("kept.bib"), "@misc{k,\n    title = {Views},\n    number = {TR-7},\n}\n\n");
  EXPECT_THAT(out.read("photos.gqv"), HasSubstr("\n\"" + home / "photos/sea.jpg" + "\"\n#end\n"));
  // One launch for each of the three wells.
  EXPECT_EQ(platform.launched.size(), 3);

  home.write("mp3/another.mp3", song("Another"));
  // From here on no call touches the wells themselves: their files must follow the changes in the
  // sources and tags. Lattices is the one entry with an author, so it joins kept.bib.
  write_papers({views, lattices});
  update_all();
  tag("author", "Kept");
  EXPECT_EQ(out.read("songs.m3u"), home / "mp3/another.mp3\n" + home / "mp3/song.mp3\n");
  EXPECT_THAT(out.read("kept.bib"), testing::AllOf(HasSubstr("{Views}"), HasSubstr("{Lattices}")));
}

TEST_F(Collection, TagsOnRecordsWithOneKeySurviveBothContextFiles) {
  tag_one_of_each_twin();
  // The tagged entry and mail become the first with their key.
  write_papers({views, queries});
  home.write("mail/Inbox", mail("Dinner") + mail("Lunch"));
  update_all();
  context.export_({}, out / "context");
  context.save(out / "context");

  // Empties the context, so the tags found afterwards can only come from the file.
  context.init();
  context.import({}, out / "context");
  context.wait_updates();
  EXPECT_THAT(previews("Kept"), are_the_tagged_twins());

  // Loaded over a filled context, which it replaces: the count below is nine and not more.
  context.load(out / "context");
  // Puts Views back into third place, so the restored tag has to follow the record and not its
  // position.
  write_papers({lattices, queries, views});
  update_all();
  EXPECT_EQ(context.count(), 9);
  EXPECT_THAT(previews("Kept"), are_the_tagged_twins());
}

TEST_F(Collection, ASourceNeverTouchesTheObjectThatReusesAnIdentifier) {
  const Ext before = context.objects();
  // The rule removes the object of Views while its source still lists the entry, which frees the
  // identifier.
  context.init_rule(context.query(R"(title is "Views")"), {ChangeKind::Rem});
  context.wait_updates();
  const ObjectId mine = context.add("Mine");
  // The rest proves something only if the new object did get an identifier from before.
  ASSERT_TRUE(before.mem(mine));

  // The entry changes at the place whose identifier now belongs to Mine. It must come in as an
  // object of its own, and dropping the source must leave Mine alone.
  write_papers({lattices, queries, "@misc{k, title = {Renamed}}"});
  update_all();
  EXPECT_THAT(previews(R"(title is "Renamed")"), ElementsAre("[k] Renamed. "));
  context.final_source(home / "bib/papers.bib");
  context.wait_updates();
  EXPECT_EQ(context.description(mine), "Mine");
}

TEST_F(Collection, MovesWithItsDirectory) {
  tag_one_of_each_twin();
  std::filesystem::rename(home / "bib", home / "papers");
  // The folder has already moved on disk; this tells the context where its sources now are,
  // without losing the tags.
  context.relocate_source(home / "bib", home / "papers");
  context.wait_updates();
  context.init_well(out / "kept.bib", context.query("Kept"));
  EXPECT_THAT(out.read("kept.bib"), HasSubstr("{Views}"));

  // The update reads the new path: the two other entries go, and the tagged one stays.
  home.write("papers/papers.bib", views);
  update_all();
  EXPECT_THAT(previews("Kept and file is \"" + home / "papers/papers.bib\""),
              ElementsAre("[k] Views. "));
  EXPECT_EQ(context.count("ref"), 1);
}

// A pipe would keep the import waiting for a writer for good, and a device may never end. A folder
// offers neither, but a mailbox is found by the summary file beside it.
TEST(OddFiles, AreRefusedAtOnceWhileTheRestIsRead) {
  const ScratchDirectory home;
  const auto refusal = [&](const std::string& path, const char* kind) {
    return path + ": not read, since it is " + kind + ", not a regular file";
  };
  Strings imported;
  Strings expected;
  for (const char* extension : {".bib", ".html", ".htm", ".mp3"}) {
    // The pipe, the device and the socket are taken by their places in the list, and each is
    // imported by its own path.
    const Strings made = home.special_files(extension);
    for (const auto& [name, kind] :
         {std::pair{made[0], "a named pipe"}, {made[1], "a device"}, {made[3], "a socket"}}) {
      imported.push_back(home / name);
      expected.push_back(refusal(home / name, kind));
    }
  }
  // A regular file in the same folder as the odd mailboxes. It must come in although they are
  // refused, and is the one object counted at the end.
  home.write("mail/papers.bib", views);
  ASSERT_EQ(mkfifo((home / "mail/Inbox").c_str(), 0600), 0);
  // The link is followed, so the refusal speaks of a device.
  std::filesystem::create_symlink("/dev/zero", home / "mail/Outbox");
  for (const char* name : {"mail/Inbox.msf", "mail/Outbox.msf"}) home.write(name, "");
  imported.push_back(home / "mail");
  expected.push_back(refusal(home / "mail/Inbox", "a named pipe"));
  expected.push_back(refusal(home / "mail/Outbox", "a device"));

  TestContext context;
  const Strings reports = reports_of([&] {
    for (const std::string& path : imported) context.import_file(path);
  });
  // Four extensions with three kinds each make twelve refusals, and the two mailboxes bring them
  // to fourteen.
  EXPECT_THAT(reports, testing::UnorderedElementsAreArray(expected));
  EXPECT_EQ(context.count(), 1);
  EXPECT_EQ(context.count("title is \"Views\""), 1);
}

// The file is looked at once it is open, so a pipe that takes its name in the meantime is refused
// as well. An import that waited on it would be let go by a writer that comes and goes, so that the
// test ends either way.
TEST(OddFiles, AreRefusedWhenSwappedInDuringAnImport) {
  const ScratchDirectory home;
  const std::string path = home.write("papers.bib", views);
  const std::string pipe = home / "pipe.bib";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> importing = true;
  // RENAME_EXCHANGE swaps the two names in one step, so path exists at every moment, either as the
  // file or as the pipe, and an import cannot fail for want of a file.
  std::thread swapper([&] {
    while (importing) ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE);
  });
  Oid::init();
  const KindPtr<Source> kind = Gneb::sources();
  Strings reports;
  std::future<void> imports = std::async(std::launch::async, [&] {
    reports = reports_of([&] {
      for (int i = 0; i < 100; ++i) {
        // Taken anew for each import.
        const Threads_common::Lock lock;
        kind->make(path)->init();
      }
    });
  });
  const bool ended = imports.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  importing = false;
  // Joined before the names are opened below, so that they no longer change places.
  swapper.join();
  // Opening a pipe for writing lets a reader that waits on it go on, and closing it gives that
  // reader the end of the file. Either name may now be the pipe, so both are tried. O_NONBLOCK
  // keeps the open from waiting when there is no reader.
  while (imports.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    for (const std::string& name : {path, pipe})
      ::close(::open(name.c_str(), O_WRONLY | O_NONBLOCK));
  }
  imports.get();
  EXPECT_TRUE(ended) << "an import waited on the pipe";
  // How many imports meet the pipe is a matter of timing, so no number is asked for. Any other
  // report fails the test.
  EXPECT_THAT(reports,
              testing::Each(path + ": not read, since it is a named pipe, not a regular file"));
}

}  // namespace
}  // namespace velkaro
