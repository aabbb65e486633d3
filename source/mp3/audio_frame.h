// The header of one frame of MPEG audio.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velkaro::Mp3id3 {

// The byte with which every frame begins.
inline constexpr char sync_byte = '\xFF';

enum class Version { mpeg2_5, mpeg2, mpeg1 };
enum class ChannelMode { stereo, joint_stereo, dual_channel, single_channel };

struct AudioFrame {
  static constexpr std::int64_t header_size = 4;

  // From the three bytes after the sync byte. Nothing if no frame has such a header, or if it
  // leaves the bitrate open. None of the numbers is ever zero.
  static std::optional<AudioFrame> decode(std::string_view bytes);

  int samples() const;
  double seconds() const { return static_cast<double>(samples()) / sample_rate; }

  // Where a Xing header would stand, from the start of the frame.
  std::int64_t xing_offset() const;

  int bitrate;      // kbit/s
  int sample_rate;  // Hz
  ChannelMode channel_mode;
  std::int64_t length;  // in bytes, with the header
  Version version;
  int layer;  // 1 to 3
};

}  // namespace velkaro::Mp3id3
