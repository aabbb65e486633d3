/*
 * Checks what is learnt from MP3 frames: single headers, then duration and bitrate of whole files
 * built in memory. Durations are in whole seconds, rounded down.
 */
#include "source/mp3/audio_info.h"

#include "tests/source/mp3/mp3_bytes.h"
#include "tests/source/source_fixture.h"

namespace velkaro::Mp3id3 {
namespace {

using testing::FieldsAre;

Infof::Info info_of(std::string bytes) {
  MemoryIo file(std::move(bytes));
  return Infof::read_info_heuristic(300, file);
}

// The flags 3 say that both the frame count and the byte count follow. The offset is where the
// header's side information ends: 4 + 32 bytes for MPEG-1 stereo.
std::string xing(std::string header, std::size_t offset, std::size_t frames, std::size_t bytes) {
  return padded(std::move(header), offset) + "Xing" + number_bytes(3, 8) + number_bytes(frames, 8) +
         number_bytes(bytes, 8);
}

TEST(AudioFrame, Headers) {
  using enum ChannelMode;
  using enum Version;
  // The sync byte 0xFF is left off. The size is 144 * 128000 / 44100 = 417, and the padding bit
  // adds one.
  EXPECT_THAT(*AudioFrame::decode("\xFB\x92\x40"),
              FieldsAre(128, 44100, joint_stereo, 418, mpeg1, 3));
  EXPECT_THAT(*AudioFrame::decode("\xFD\xE8\x01"), FieldsAre(384, 32000, stereo, 1728, mpeg1, 2));
  EXPECT_THAT(*AudioFrame::decode("\xF7\x22\x80"),
              FieldsAre(48, 22050, dual_channel, 108, mpeg2, 1));
  EXPECT_THAT(*AudioFrame::decode("\xE3\x18\xC0"),
              FieldsAre(8, 8000, single_channel, 72, mpeg2_5, 3));
  // In order: a reserved version, a reserved layer, bitrate indices 0 and 15, a reserved sampling
  // rate, and a header one byte short.
  for (const char* bad :
       {"\xEB\x90.", "\xF9\x90.", "\xFB\x01.", "\xFB\xF0.", "\xFB\x9C.", "\xFB\x90"}) {
    EXPECT_FALSE(AudioFrame::decode(bad));
  }
}

TEST(AudioInfo, AConstantBitrateIsTakenFromTheFirstFrames) {
  const std::string junk(20'000, ' ');
  const std::string audio = padded(repeated(audio_frame(), 11) + sync_byte, 4'000'000);
  // Tag and junk count in the file size but not in the duration: 4,000,000 * 8 / 128,000 = 250 s.
  // The sync bytes inside the tag must not be taken for audio.
  EXPECT_THAT(info_of(id3v2_tag(2, std::string(16'000, sync_byte)) + junk + audio),
              FieldsAre(250, 48000, ChannelMode::stereo, 128, false, 4'036'010));
}

TEST(AudioInfo, AXingHeaderCountsTheFrames) {
  const Infof::Info info = info_of(xing("\xFF\xFB\x90", 36, 10'000, 5'000'000));
  // 10,000 frames of 1152 samples at 44,100 Hz last 261.2 s.
  EXPECT_EQ(info.duration, 261);
  EXPECT_EQ(info.bitrate, 153);
  EXPECT_EQ(info_of(xing("\xFF\xF3\x94\xC0", 13, 1001, 1)).duration, 24);

  const std::string no_frames = padded(xing("\xFF\xFB\x94", 36, 0, 0), 384);
  // A count of zero frames is not believed: the 100 frames of 24 ms give 2.4 s.
  EXPECT_EQ(info_of(no_frames + repeated(audio_frame(), 99)).duration, 2);
}

TEST(AudioInfo, AVariableBitrateIsSampled) {
  MemoryIo file(repeated(audio_frame(64) + audio_frame(64) + audio_frame(128), 4200));
  const Infof::Info estimate = Infof::read_info_heuristic(300, file);
  EXPECT_TRUE(estimate.variable_bitrate);
  // 12,600 frames of 24 ms last 302.4 s, and the mean of 64, 64 and 128 is 85.
  EXPECT_EQ(estimate.duration, 302);
  EXPECT_LT(file.bytes_read, estimate.file_size / 8);

  const Infof::Info exact = Infof::read_info_full_file(file);
  EXPECT_EQ(exact.duration, 302);
  EXPECT_EQ(exact.bitrate, 85);
}

TEST(AudioInfo, Failures) {
  EXPECT_THROW(info_of("no sync byte"), ShortRead);
  EXPECT_THROW(info_of(repeated(audio_frame(), 10)), ShortRead);
  EXPECT_THROW(info_of("\xFF junk" + repeated(audio_frame(), 20)), Decoding_error);
  EXPECT_THROW(info_of(padded(audio_frame(), 10'000)), Decoding_error);
}

}  // namespace
}  // namespace velkaro::Mp3id3
