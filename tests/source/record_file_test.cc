/*
 * Runs a made-up record format through first readings, later readings, moves and saved states, and
 * compares the updates that the source announces. A test writes a.rec and makes `source` through
 * start_with, then rewrites the file and asks for the next updates, which the fixture turns into
 * lines such as "make 2: B". The numbers are object identifiers, so they tell which object a
 * record kept. The fake clock stands at 0, so that a rewritten file counts as changed; tests about
 * file times set it before the first reading.
 */
#include "source/record_file.h"

#include <utime.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "src/platform/files.h"
#include "tests/source/source_fixture.h"
#include "tests/support/errors.h"

namespace velkaro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// In this format each word is a record: key=value, or key=value/preview. The word ! is an error.
void read_words(const std::string& path, const Fields::PartSink& sink) {
  std::istringstream words(read_file(path));
  for (std::string word; words >> word;) {
    // Records ahead of the ! have already gone to the sink, so the reading fails halfway.
    if (word == "!") throw Failure("unreadable");
    // In =A the key is empty. Without any = the whole word is the value too, as npos + 1 is 0.
    const std::string value = word.substr(word.find('=') + 1);
    RecordPart part;
    part.ref = word.substr(0, word.find('='));
    part.preview = value;
    // Only what precedes the slash becomes a field, so d=D and d=D/new differ in preview alone.
    Vatom folder{value.substr(0, value.find('/'))};
    part.fields.push_back({"", std::move(folder)});
    sink(std::move(part));
  }
}

class RecordFile : public SourceFixture {
 protected:
  // The content spells out the key and the occurrence that it was asked for, and open notes its
  // key, so a test can tell which record a reference led to.
  KindPtr<Source> words() {
    const auto content = [](const std::string& /*path*/, const RecordKey& record) {
      return Tokens{Token::String{record.key + std::to_string(record.occurrence)}};
    };
    const auto open = [this](const std::string& /*path*/, const std::string& key) { opened = key; };
    return Fields::Make({read_words}, {{"rec"}, content, open});
  }

  Updates start_with(std::string_view text) { return import(words(), "a.rec", text); }

  Strings change_to(std::string_view text) {
    directory.write("a.rec", text);
    return shown(source->update());
  }

  // The times are set after the write, which itself stamps the file with the real time.
  Strings change_at(std::time_t time, std::string_view text) {
    const utimbuf times{time, time};
    utime(directory.write("a.rec", text).c_str(), &times);
    return shown(source->update());
  }

  std::string opened;
};

TEST_F(RecordFile, TakesFilesByTheirEndingButNoDirectory) {
  kind = words();
  // The ending needs no dot before it, and a file need not exist: a missing one just announces
  // nothing.
  EXPECT_EQ(kind->make("./norec")->url(), "./norec");
  EXPECT_EQ(kind->make("a.rec")->url(), std::filesystem::current_path() / "a.rec");
  EXPECT_THAT(kind->make(directory / "missing.rec")->init(), IsEmpty());

  // Writing a file inside it makes rec a directory, which is refused although its name ends as it
  // should.
  directory.write("rec/inside", "");
  for (const char* name : {"a.txt", "rec"}) {
    EXPECT_EQ(error_of<InvalidArgument>([&] { kind->make(directory / name); }),
              "Fields.make: invalid path");
  }
}

TEST_F(RecordFile, AnnouncesOnlyWhatChanged) {
  const Updates first = start_with("a=A b=B c=C d=D");
  EXPECT_EQ(Syntax::stringizer(std::get<update::Make>(first[0]).descr),
            "file is \"" + directory / "a.rec" + "\", A");
  EXPECT_THAT(shown(first), ElementsAre("make 1: A", "make 2: B", "make 3: C", "make 4: D"));

  // Removals come first, then the rest in the order of the file. New identifiers need not follow
  // that order: E precedes F but gets 6. The change of d is not announced, since its field is
  // still D, yet its preview is renewed.
  EXPECT_THAT(change_to("e=E d=D/new b=X f=F a=A"),
              ElementsAre("remove 3", "make 6: E", "update 2: X", "make 5: F"));
  EXPECT_EQ(preview_of("d"), "D/new");
  EXPECT_EQ(source->parts(), (LSet<std::string>{"a", "b", "d", "e", "f"}));
  EXPECT_THROW(source->oid("c"), NotFound);
  EXPECT_NO_THROW(source->content("c"));  // its object is there until the removal is applied

  // A file that is gone removes nothing: the five objects stay until final lists them.
  remove_file(directory / "a.rec");
  EXPECT_THAT(source->update(), IsEmpty());
  EXPECT_THAT(source->final(), SizeIs(5));
}

TEST_F(RecordFile, ReadsAgainUnlessTheFileIsOlderThanTheLastCheck) {
  platform.time = 1000;
  start_with("a=A");
  // The last check was at 1000. A file of 999 is skipped, but one of 1000 is read, as it may have
  // been written later in the same second.
  EXPECT_THAT(change_at(999, "a=Older"), IsEmpty());
  EXPECT_THAT(change_at(1000, "a=SameSecond"), ElementsAre("update 1: SameSecond"));

  platform.time = 2000;
  // A failed reading keeps the old records and does not count as a check. Had it moved the last
  // check to 2000, the repaired file of 1500 would be skipped below.
  EXPECT_THROW(change_at(1500, "a=Half !"), Failure);
  EXPECT_EQ(preview_of("a"), "SameSecond");
  EXPECT_THAT(change_at(1500, "a=Half"), ElementsAre("update 1: Half"));
}

TEST_F(RecordFile, RecordsWithOneKeyAreSeparateParts) {
  // The first record has the bare key, the second adds a digest, and a third with the same text
  // adds a count as well. Occurrences count from 0 over the whole key, so the contents are k0, k1
  // and k2.
  const Strings names = refs(start_with("k=A k=B k=B"));
  // The digest of the second record's text, which a saved context holds in its name.
  EXPECT_THAT(names, ElementsAre("k", "k #14b6813b", "k #14b6813b #2"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(source->oid(names[i]), i + 1);
    EXPECT_EQ(preview_of(names[i]), i == 0 ? "A" : "B");
    EXPECT_EQ(source->content(names[i]), Tokens{Token::String{"k" + std::to_string(i)}});
  }
  EXPECT_FALSE(run(names[2], "close"));
  EXPECT_TRUE(run(names[2], "open"));
  // The opener gets the plain key, without digest or count.
  EXPECT_EQ(opened, "k");
}

TEST_F(RecordFile, RecordsWithOneKeyKeepTheirObjects) {
  // Records with equal text are paired first, wherever they stand. What is left over under a key
  // takes over a free object: in k=B k=X, B keeps 2 and X takes 1. With an empty key the place
  // counts too: X between A and C replaces B, but N after B does not replace the A that stood
  // before it.
  const struct {
    const char* before;
    const char* after;
    Strings updates;
  } cases[] = {
      {"k=A k=B k=C", "k=C k=B k=A", {}},
      {"k=A k=B k=C", "k=B k=C", {"remove 1"}},
      {"k=A k=B", "k=N k=A k=B", {"make 3: N"}},
      {"k=A k=B k=C", "k=B k=X", {"remove 1", "update 3: X"}},
      {"k=A k=B", "k=B k=X", {"update 1: X"}},
      {"=A =B =C", "=A =X =C", {"update 2: X"}},
      {"=A =B", "=B =N", {"remove 1", "make 3: N"}},  // an old mail deleted and a new one come in
      {"=A", "=X", {"update 1: X"}},
  };
  for (const auto& [before, after, updates] : cases) {
    // Numbering restarts, so that the identifiers expected in each case count from 1.
    Oid::init();
    start_with(before);
    EXPECT_EQ(change_to(after), updates) << before << " -> " << after;
  }
}

TEST_F(RecordFile, AfterAMoveTheNextReadingRenamesTheFileOfEveryRecord) {
  start_with("k=A k=B k=C");
  // The move itself announces nothing. B and C are updated with their text unchanged, because a
  // description begins with the file.
  EXPECT_THAT(source->move(directory.write("b.rec", "k=C k=B")), IsEmpty());
  const Updates updates = source->update();
  EXPECT_THAT(shown(updates), ElementsAre("remove 1", "update 3: C", "update 2: B"));
  EXPECT_THAT(Syntax::stringizer(std::get<update::Update>(updates[1]).descr),
              testing::HasSubstr("b.rec"));
  EXPECT_THAT(source->update(), IsEmpty());
}

TEST_F(RecordFile, AForgottenRecordHasNoObjectUntilItChanges) {
  start_with("a=A b=B c=C d=D");
  for (const char* ref : {"a", "b", "c"}) source->forget(ref, source->oid(ref));
  // Object 1 is not that of d, and unknown is no record, so neither call has an effect.
  source->forget("d", 1);
  source->forget("unknown", 4);
  load(saved());

  EXPECT_EQ(source->parts(), LSet<std::string>{"d"});
  EXPECT_THROW(source->oid("a"), NotFound);
  EXPECT_THAT(shown(source->final()), ElementsAre("remove 4"));
  // The unchanged a stays forgotten, and c leaves the file unannounced. Only b, whose text is new,
  // gets an object, with a fresh identifier.
  EXPECT_THAT(change_to("a=A b=X d=D"), ElementsAre("make 5: X"));
}

// Memory ran out before the objects of b and d were made, and the user removed that of c. The file
// is read again although it has not changed, but only for what memory left out.
TEST_F(RecordFile, ARecordLeftUnmadeComesInAtTheNextReading) {
  platform.time = 1000;
  start_with("a=A b=B c=C d=D");
  source->unmade("b", 2);
  source->unmade("d", 4);
  // The object of a is 1, not 4, so a stays made.
  source->unmade("a", 4);
  source->forget("c", 3);
  load(saved());
  EXPECT_TRUE(source->awaits());
  EXPECT_EQ(source->parts(), LSet<std::string>{"a"});
  // The file of 999 would be skipped after a check at 1000, but b and d are awaited. B is made, d
  // has left the file, and c stays forgotten because the user removed it.
  EXPECT_THAT(change_at(999, "a=A b=B c=C"), ElementsAre("make 5: B"));
  EXPECT_FALSE(source->awaits());
  EXPECT_EQ(source->parts(), (LSet<std::string>{"a", "b"}));
  EXPECT_THAT(source->update(), IsEmpty());
}

// Whatever the edits, the objects are the records, and each is found again by a new source.
TEST_F(RecordFile, FollowsRandomEdits) {
  // A fixed seed gives the same edits in every run, so a failure can be repeated.
  std::mt19937 random(1);
  std::map<ObjectId, std::string> objects;
  start_with("");
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::multiset<std::string> values;
    for (auto n = random() % 9; n > 0; --n) {
      const std::string value(1, "ABCD"[random() % 4]);
      // Keys of no, one or two k and four values make duplicates and empty keys frequent.
      text += std::string(random() % 3, 'k') + "=" + *values.insert(value) + " ";
    }
    directory.write("a.rec", text);
    for (const Update& update : source->update()) {
      // The reference given at the making is kept, and must still lead to the same object after
      // later rounds.
      if (const auto* make = std::get_if<update::Make>(&update)) objects[make->oid] = make->ref;
      if (const auto* gone = std::get_if<update::Remove>(&update)) objects.erase(gone->oid);
    }
    load(saved());

    const auto fresh = kind->make(source->url());
    fresh->init();
    std::multiset<std::string> previews;
    for (const auto& [oid, ref] : objects) {
      ASSERT_EQ(source->oid(ref), oid) << text;
      // A fresh source names duplicates by its own reading, so fresh_ref translates the reference
      // before the contents are compared.
      ASSERT_EQ(fresh->content(source->fresh_ref(ref)), source->content(ref)) << text;
      previews.insert(preview_of(ref));
    }
    ASSERT_EQ(previews, values) << text;
  }
}

TEST_F(RecordFile, CopesWithThousandsOfIdenticalRecords) {
  // Comparing each record with each other would take some 900 million steps here.
  EXPECT_THAT(start_with(repeated("k=A ", 30'000)), SizeIs(30'000));
  EXPECT_THAT(change_to(repeated("k=A ", 30'001)), ElementsAre("make 30001: A"));
  EXPECT_EQ(source->parts().cardinal(), 30'001);
}

TEST_F(RecordFile, DamagedStateIsRefusedOrSound) {
  start_with("a=A b=B b=C");
  const std::string bytes = saved();
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // A state cut short at any length must be refused.
    EXPECT_THROW(load(bytes.substr(0, at)), FormatError);
    for (const char damage : {'\0', '\1', '\2', 'a', '\xFF'}) {
      try {
        load(std::string(bytes).replace(at, 1, 1, damage));
      } catch (const FormatError&) {
        continue;
      }
      // A changed byte may still give a readable state, or be the byte that was there. What loads
      // must then have no two records sharing an object, and as many objects as final removes.
      std::set<ObjectId> objects;
      for (const std::string& ref : source->parts()) objects.insert(source->oid(ref));
      EXPECT_EQ(objects.size(), source->final().size());
    }
  }
}

}  // namespace
}  // namespace velkaro
