/*
 * Builds MP3 files from tags and silent frames and compares the description that the import
 * prints. It covers the old tag at the end of a file, the newer one at its start and which of them
 * counts, the decoding of text into the locale, and damaged files. Strings with zero bytes inside
 * carry the suffix s, since a plain literal would end at the first of them.
 */
#include "source/mp3/mp3.h"

#include <clocale>
#include <random>

#include "source/mp3/genres.h"
#include "source/mp3/mp3id3.h"
#include "tests/source/mp3/mp3_bytes.h"
#include "tests/source/source_fixture.h"

namespace velkaro {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class Mp3File : public SourceFixture {
 protected:
  // Decoded text depends on the character type of the process's locale, so it is set for each test
  // and put back for those that follow.
  Mp3File() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
  ~Mp3File() override { std::setlocale(LC_CTYPE, "C"); }

  std::string describe(std::string_view bytes) {
    return descriptions(import(Mp3::Src(), "a.mp3", bytes)).at(0);
  }

  const std::string audio = repeated(audio_frame(), 100);
  // A zero byte before the last byte of the comment makes that last byte a track number, here 7.
  const std::string old_tag = id3v1_tag("1999", padded("Fine", 29) + "\7", 17);
  const std::string title = id3v2_frame(3, "TIT2", "\0Title"s);
};

TEST_F(Mp3File, Id3v1) {
  EXPECT_EQ(describe(audio + old_tag),
            R"(genre is "Rock", tracknumber is "7", comment is "Fine", date = 1999, )"
            R"(album is "Disc", artist is "Band", title is "Song", duration = 2)");
  EXPECT_EQ(preview_of(""), "Song");
  EXPECT_EQ(Syntax::stringizer(source->content("")), R"(file -k "" ")" + source->url() + '"');

  // Thirty characters leave no room for a track number, which then reads as "0". The blank year
  // and the genre 0xFF give no field.
  const std::string long_comment(30, 'c');
  EXPECT_EQ(describe(id3v1_tag("    ", long_comment, '\xFF')),
            R"(tracknumber is "0", comment is ")" + long_comment +
                R"(", album is "Disc", artist is "Band", title is "Song")");
}

TEST_F(Mp3File, Id3v2ComesBeforeId3v1) {
  for (const char version : {'\3', '\4'}) {
    // The extended header's size leaves out its own four bytes in version 3 and counts them in
    // version 4, so the same 6 is followed by six bytes or by two.
    const std::string extended_header = number_bytes(6, 7) + std::string(version == 3 ? 6 : 2, 'x');
    // At 300 bytes the picture's size is written differently in the two versions, so a wrong
    // reading would lose the frames after it.
    const std::string body = extended_header + id3v2_frame(version, "APIC", std::string(300, 'x')) +
                             id3v2_frame(version, "TIT2", "") +
                             id3v2_frame(version, "TYER", "\0"s + "2004") +
                             id3v2_frame(version, "TCON", "\0(17)"s) + std::string(20, '\0');
    EXPECT_EQ(describe(id3v2_tag(version, body, 0x40) + audio + old_tag),
              R"x(title is "", date = 2004, genre is "(17)", duration = 2)x");
    EXPECT_EQ(preview_of(""), "");
  }
  // The old tag does not fill in what the new one lacks, even when the new one yields no field at
  // all.
  EXPECT_EQ(describe(id3v2_tag(4, id3v2_frame(4, "TDRC", "\0"s + "2004")) + audio + old_tag),
            "duration = 2");
  // A version 2 tag is stepped over, and the old tag counts.
  EXPECT_EQ(describe(id3v2_tag(2, title) + audio + old_tag), describe(audio + old_tag));

  EXPECT_EQ(describe(id3v2_tag(5, title)), R"(title is "Title")");
  EXPECT_THAT(reports, ElementsAre("Warning: id3v2 tag version is greater than 2.4"));
}

TEST_F(Mp3File, TextIsDecodedIntoTheLocale) {
  const auto v4 = [](const char* id, const std::string& content, char flags = 0) {
    return id3v2_tag(4, id3v2_frame(4, id, content, flags));
  };
  // The first byte of a text names its encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 2
  // UTF-16 with the high byte first, 3 UTF-8. A zero character ends the text, and what cannot be
  // decoded becomes a replacement character. A comment has a language and a short description
  // before its text. In unsynchronised data the zero after 0xFF is dropped before decoding, and a
  // compressed frame is passed over.
  const std::pair<std::string, std::string> cases[] = {
      {v4("TIT2", "\0\xE9t\xE9\0more"s), R"(title is "été")"},
      {v4("TIT2", "\1\xFF\xFE\xE9\0t\0\0\1\0\0x\0"s), R"(title is "étĀ")"},
      {v4("TIT2", "\1\xFE\xFF\0\xE9\xD8\x34\xDD\x1E"s), R"(title is "é𝄞")"},
      {v4("TIT2", "\2\0\xE9\xD8\x34\0t\0"s), R"(title is "é�t")"},
      {v4("TIT2", "\3é\xE9"), R"(title is "é�")"},
      {v4("COMM", "\0engabout\0Good"s), R"(comment is "Good")"},
      {v4("COMM", "\1eng\xFF\xFE\0\0\xFF\xFEO\0K\0"s), R"(comment is "OK")"},
      {v4("COMM", "\0e"s), R"(comment is "")"},
      // Unsynchronised, by frame and by tag; compressed.
      {v4("TIT2", "\0\0\0\5\1\xFF\0\xFE\xE9\0"s, 0x03), R"(title is "é")"},
      {id3v2_tag(3, "TIT2\0\0\0\5\0\0\1\xFF\0\xFE\xE9\0"s, '\x80'), R"(title is "é")"},
      {v4("TIT2", "\0\0\0\5xyz"s, 0x09), ""},
  };
  for (const auto& [tag, expected] : cases) EXPECT_EQ(describe(tag), expected);
  const std::string old_latin1 = id3v1_tag("", "", '\xFF', "Bj\xF6rk");
  EXPECT_THAT(describe(old_latin1), HasSubstr(R"(artist is "Björk")"));

  std::setlocale(LC_CTYPE, "C");
  // Each character that the locale lacks becomes one "?", however many bytes it had.
  EXPECT_EQ(describe(v4("TIT2", "\3été")), R"(title is "?t?")");
  EXPECT_THAT(describe(old_latin1), HasSubstr(R"(artist is "Bj?rk")"));
}

TEST_F(Mp3File, ADamagedFileKeepsWhatCanBeRead) {
  // The size reaches far past the end of the tag. Frames before it are kept, and with none before
  // it the old tag counts instead.
  const std::string endless = "TALB\xFF\xFF\xFF\xFF\0\0\0Album"s;
  EXPECT_EQ(describe(id3v2_tag(3, title + endless) + audio), R"(title is "Title", duration = 2)");
  EXPECT_EQ(describe(id3v2_tag(3, endless) + audio + old_tag), describe(audio + old_tag));
  EXPECT_EQ(describe(id3v2_tag(3, title) + "\xFF junk" + audio), R"(title is "Title")");
  EXPECT_EQ(describe("ID3\3\0\0\x7F\x7F\x7F\x7F"s + title), R"(title is "Title")");
  // Audio without a tag gives no field, not even a duration, and the preview falls back on the
  // path.
  for (const std::string& untagged : {""s, "ID3"s, audio}) {
    EXPECT_EQ(describe(untagged), "");
    EXPECT_EQ(preview_of(""), source->url());
  }
}

TEST_F(Mp3File, NoDamageIsAnError) {
  const std::string tag = id3v2_tag(3, title + id3v2_frame(3, "COMM", "\1eng\xFF\xFE\0\0x\0"s));
  const std::string sound = tag + repeated(audio_frame(64) + audio_frame(128), 20) + old_tag;
  std::mt19937 random(1);
  reports_of([&] {
    for (int round = 0; round < 5000; ++round) {
      std::string bytes = sound;
      // The damage falls on the tag and the first four bytes of the audio. The fixed seed repeats
      // the same damage at each run.
      for (int i = 0; i < 3; ++i) bytes[random() % (tag.size() + 4)] = static_cast<char>(random());
      // Odd rounds also cut the file to its first 0 to 99 bytes.
      MemoryIo file(bytes.substr(0, round % 2 == 0 ? bytes.size() : random() % 100));
      EXPECT_NO_THROW(Mp3id3::Id3f::read_tag(file));
    }
  });
}

TEST(Genres, AreNumberedFromZero) {
  // 147 is the last number with a name. Names are matched with their case.
  EXPECT_EQ(Mp3id3::string_of_genre(147), "Synthpop");
  EXPECT_EQ(Mp3id3::string_of_genre(148), std::nullopt);
  EXPECT_EQ(Mp3id3::genre_of_string("Folk"), 80);
  EXPECT_EQ(Mp3id3::genre_of_string("folk"), std::nullopt);
}

}  // namespace
}  // namespace velkaro
