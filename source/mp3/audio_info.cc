/*
 * Works out playing time and bitrate in two ways, both starting from the first frame that
 * find_audio locates. The quick way tries a Xing header, then a check of the opening frames for
 * one constant bitrate, and last a Sampler that extrapolates from scattered frames. The full way
 * walks from frame to frame and adds up their times.
 */
#include "source/mp3/audio_info.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "source/mp3/id3v2.h"

namespace velkaro::Mp3id3::Infof {
namespace {

// The file, and its first frame.
struct Audio {
  // Held by reference, so the Io must outlive this object.
  Io& file;
  std::int64_t size;
  std::int64_t start;
  AudioFrame first;

  // Both numbers are cut to whole ones, not rounded: 59.9 seconds become 59.
  Info info(double seconds, double bitrate, bool variable) const {
    return {static_cast<std::int64_t>(seconds), first.sample_rate, first.channel_mode,
            static_cast<std::int64_t>(bitrate), variable,          size};
  }
};

std::string read_exactly(Io& file, std::int64_t offset, std::int64_t count) {
  std::string bytes = file.read_at(offset, count);
  if (std::ssize(bytes) < count) throw ShortRead(offset);
  return bytes;
}

AudioFrame decode_or_fail(std::string_view bytes) {
  const std::optional<AudioFrame> frame = AudioFrame::decode(bytes);
  if (!frame) throw Decoding_error();
  return *frame;
}

// Gives the offset of the sync byte itself. The mark is a single byte, so it cannot be split
// between two blocks.
std::int64_t next_sync_byte(Io& file, std::int64_t offset) {
  constexpr std::int64_t block_size = 4096;
  for (std::string block; !(block = file.read_at(offset, block_size)).empty();) {
    const std::size_t found = block.find(sync_byte);
    if (found != std::string::npos) return offset + static_cast<std::int64_t>(found);
    offset += std::ssize(block);
  }
  throw ShortRead(offset);
}

Audio find_audio(Io& file) {
  // The search starts after the ID3v2 tag, whose contents may hold 0xFF bytes too. The first sync
  // byte found must begin a valid frame; there is no second try.
  const std::int64_t start = next_sync_byte(file, Id3v2f::tag_end(file));
  const AudioFrame first = decode_or_fail(read_exactly(file, start + 1, 3));
  return {file, file.size(), start, first};
}

std::optional<Info> from_xing_header(const Audio& audio) {
  constexpr std::int64_t has_frames_and_bytes = 3;
  // The 16 bytes are the name, the flags, the frame count and the byte count, four each. The
  // counts stand at these places only if both their flags are set. A short read means no header
  // here, not an error.
  const std::string header = audio.file.read_at(audio.start + audio.first.xing_offset(), 16);
  if (header.size() < 16 || !header.starts_with("Xing")) return std::nullopt;
  const std::int64_t flags = big_endian(header.substr(4, 4));
  const auto frames = static_cast<double>(big_endian(header.substr(8, 4)));
  const auto bytes = static_cast<double>(big_endian(header.substr(12, 4)));
  if ((flags & has_frames_and_bytes) != has_frames_and_bytes || frames == 0) return std::nullopt;

  const double seconds = frames * audio.first.seconds();
  // For example, 1000 frames of 1152 samples at 44100 Hz last 26.12 s, and 418000 bytes over that
  // time make 128 kbit/s. The check for zero frames above keeps the divisor from being zero.
  return audio.info(seconds, 8 * bytes / (seconds * 1000), true);
}

// The bytes start just after a sync byte.
bool all_have_bitrate(std::string_view bytes, int bitrate) {
  bool same = true;
  // Adding a frame's length leads from just after one sync byte to just after the place of the
  // next. The loop goes on after a mismatch, so a bad header further on still throws.
  for (std::size_t at = 0; at + 3 <= bytes.size();) {
    const AudioFrame frame = decode_or_fail(bytes.substr(at));
    same = same && frame.bitrate == bitrate;
    at += frame.length;
  }
  return same;
}

// Hops through a file, and averages the frames that it happens upon.
class Sampler {
 public:
  // Counting the first frame here gives length_ a value before it is used as a divisor, and leaves
  // the totals above zero even if run finds no other frame. The lower bound of 1 does the same for
  // the stride.
  Sampler(const Audio& audio, int sample_points, std::int64_t position)
      : audio_(audio), stride_(audio.size / std::max(sample_points, 1)), position_(position) {
    count(audio.first);
    skip_ = (length_ - 1) * (stride_ / length_);
  }

  // Time per sampled byte, scaled up to the whole file size, gives the duration. The bitrate is
  // averaged by time, so a long frame weighs more than a short one.
  Info run() {
    while (sample() && hop()) {
    }
    const auto size = static_cast<double>(audio_.size);
    return audio_.info(microseconds_ / bytes_ * size / 1e6, weighted_bitrate_ / microseconds_,
                       true);
  }

 private:
  // Nothing at the end of the file.
  std::optional<std::string> take(std::int64_t count) {
    // A partial read counts as the end of the file and leaves the position where it was.
    std::string bytes = audio_.file.read_at(position_, count);
    if (std::ssize(bytes) < count) return std::nullopt;
    position_ += count;
    return bytes;
  }

  void count(const AudioFrame& frame) {
    // In microseconds: 417 bytes at 128 kbit/s last 8000 * 417 / 128 = 26062.5.
    const double time = 8000.0 * static_cast<double>(frame.length) / frame.bitrate;
    microseconds_ += time;
    weighted_bitrate_ += frame.bitrate * time;
    bytes_ += static_cast<double>(frame.length);
    length_ = frame.length;
  }

  // Audio data is full of sync bytes, so a header is believed only if another sync byte stands
  // where its frame ends. This and hop answer false at the end of the file.
  bool sample() {
    const std::int64_t header = position_;
    const auto window = take(2 * length_);
    if (!window) return false;
    const auto frame = AudioFrame::decode(*window);
    // A false sync byte is no reason to stop; run hops on from the end of the window.
    if (!frame) return true;

    // The header starts one byte after its own sync byte, hence the -1 to reach the next one.
    const std::int64_t next = header + frame->length - 1;
    const std::string sync = audio_.file.read_at(next, 1);
    if (sync.empty()) return false;
    // Never moves back, so the walk through the file always makes progress.
    position_ = std::max(position_, next + 1);
    if (sync.front() == sync_byte) {
      count(*frame);
      skip_ = (length_ - 1) * (stride_ / (length_ - 1));
    }
    return true;
  }

  // Ends just after a sync byte, if there is one near.
  bool hop() {
    const std::int64_t landing = position_ += skip_;
    const auto window = take(length_);
    if (!window) return false;
    // Without a sync byte in the window, this lands one past its end, and sample judges whatever
    // stands there.
    position_ = landing + (std::ranges::find(*window, sync_byte) - window->begin()) + 1;
    return true;
  }

  const Audio& audio_;
  std::int64_t stride_;
  std::int64_t position_;
  std::int64_t length_ = 0;  // of the last frame that was counted
  std::int64_t skip_ = 0;
  double microseconds_ = 0;
  double weighted_bitrate_ = 0;
  double bytes_ = 0;
};

}  // namespace

Info read_info_heuristic(int sample_points, Io& file) {
  const Audio audio = find_audio(file);
  if (const auto info = from_xing_header(audio)) return *info;

  const int bitrate = audio.first.bitrate;
  // Just after the sync byte of the second frame, as all_have_bitrate expects.
  const std::int64_t second_header = audio.start + audio.first.length + 1;
  const std::string opening = read_exactly(file, second_header, 10 * audio.first.length);
  if (!all_have_bitrate(opening, bitrate)) {
    return Sampler(audio, sample_points, second_header + std::ssize(opening)).run();
  }
  // Bits divided by kbit/s are milliseconds: 4800000 bytes at 128 give 300000, so 300 seconds.
  const std::int64_t seconds = 8 * (audio.size - audio.start) / bitrate / 1000;
  return audio.info(static_cast<double>(seconds), bitrate, false);
}

Info read_info_full_file(Io& file) {
  const Audio audio = find_audio(file);
  double seconds = 0;
  double kilobits = 0;
  std::int64_t position = audio.start;
  // Each frame must begin exactly where the last one ends. Other bytes there, such as an ID3v1
  // tag, or fewer than four end the walk. The first frame has been counted by then, so seconds is
  // not zero below.
  for (std::optional frame = audio.first; frame;) {
    seconds += frame->seconds();
    kilobits += frame->bitrate * frame->seconds();
    const std::string header = file.read_at(position += frame->length, AudioFrame::header_size);
    frame = header.starts_with(sync_byte) ? AudioFrame::decode(header.substr(1)) : std::nullopt;
  }
  return audio.info(seconds, kilobits / seconds, true);
}

}  // namespace velkaro::Mp3id3::Infof
