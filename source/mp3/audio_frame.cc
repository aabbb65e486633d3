/*
 * Decodes the bit fields of a frame header and derives from them the frame's length, its sample
 * count and the place of a Xing header. The length lets a caller step from one frame to the next.
 */
#include "source/mp3/audio_frame.h"

#include <array>

#include "source/mp3/io.h"

namespace velkaro::Mp3id3 {
namespace {

// By layer, and by bitrate index from 1.
using Bitrates = std::array<std::array<int, 14>, 3>;
constexpr Bitrates mpeg1_bitrates = {{
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
}};
constexpr Bitrates mpeg2_bitrates = {{
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};

// By version, and by sampling index.
constexpr std::array<std::array<int, 3>, 3> sample_rates = {{
    {11025, 12000, 8000},
    {22050, 24000, 16000},
    {44100, 48000, 32000},
}};

}  // namespace

std::optional<AudioFrame> AudioFrame::decode(std::string_view bytes) {
  if (bytes.size() < header_size - 1) return std::nullopt;
  const unsigned version = byte_at(bytes, 0) >> 3 & 3;
  const unsigned layer = byte_at(bytes, 0) >> 1 & 3;
  const unsigned bitrate = byte_at(bytes, 1) >> 4;
  const unsigned sampling = byte_at(bytes, 1) >> 2 & 3;
  const unsigned padding = byte_at(bytes, 1) >> 1 & 1;
  // These are the reserved values, the open bitrate (0) and the invalid one (15). Refusing them
  // here keeps the table lookups below in range and the divisors above zero.
  if (version == 1 || layer == 0 || bitrate == 0 || bitrate == 15 || sampling == 3) {
    return std::nullopt;
  }

  AudioFrame frame{};
  frame.version = version == 3 ? Version::mpeg1 : version == 2 ? Version::mpeg2 : Version::mpeg2_5;
  // The field counts backwards: 3 is layer 1, and 1 is layer 3.
  frame.layer = static_cast<int>(4 - layer);
  const Bitrates& bitrates = frame.version == Version::mpeg1 ? mpeg1_bitrates : mpeg2_bitrates;
  frame.bitrate = bitrates[frame.layer - 1][bitrate - 1];
  frame.sample_rate = sample_rates[static_cast<std::size_t>(frame.version)][sampling];
  frame.channel_mode = static_cast<ChannelMode>(byte_at(bytes, 2) >> 6);

  // Layer 1 measures frames in slots of four bytes, so its length is rounded down to whole slots
  // before the padding slot is added. For MPEG-1 layer 3 at 128 kbit/s and 44100 Hz, 144 * 1000 *
  // 128 / 44100 gives 417 bytes, or 418 with padding.
  const std::int64_t slot_size = frame.layer == 1 ? 4 : 1;
  const std::int64_t slots =
      frame.samples() / 8 / slot_size * 1000 * frame.bitrate / frame.sample_rate;
  frame.length = (slots + padding) * slot_size;
  return frame;
}

int AudioFrame::samples() const {
  if (layer == 1) return 384;
  return layer == 3 && version != Version::mpeg1 ? 576 : 1152;
}

// The Xing header follows the side information, whose size depends on version and channels: 4 + 32
// = 36 for MPEG-1 stereo.
std::int64_t AudioFrame::xing_offset() const {
  const bool mono = channel_mode == ChannelMode::single_channel;
  if (version == Version::mpeg1) return header_size + (mono ? 17 : 32);
  return header_size + (mono ? 9 : 17);
}

}  // namespace velkaro::Mp3id3
