// The playing time of an MP3 file, from the headers of its frames.
#pragma once

#include <cstdint>
#include <string>

#include "source/mp3/audio_frame.h"
#include "source/mp3/io.h"
#include "src/platform/error.h"

namespace velkaro::Mp3id3 {

// Where a frame must begin, there is no frame header.
class Decoding_error : public Error {
 public:
  Decoding_error() : Error("Mp3id3.Decoding_error") {}
};

// The file ends where its audio must go on.
class ShortRead : public SystemError {
 public:
  explicit ShortRead(std::int64_t position)
      : SystemError("couldn't read enough bytes in position " + std::to_string(position)) {}
};

namespace Infof {

struct Info {
  std::int64_t duration;  // whole seconds
  int sample_rate;        // of the first frame, like the channel mode
  ChannelMode channel_mode;
  std::int64_t bitrate;  // kbit/s
  bool variable_bitrate;
  std::int64_t file_size;
};

// Reads little, however long the file. The time comes from the frame count of a Xing header; or
// from the size, if the first frames have one bitrate; or from frames at about so many points.
// Throws Decoding_error or ShortRead if it cannot be worked out.
Info read_info_heuristic(int sample_points, Io& file);

// Adds up every frame, until the file ends or holds something else. Throws the same errors if there
// is no first frame.
Info read_info_full_file(Io& file);

}  // namespace Infof
}  // namespace velkaro::Mp3id3
