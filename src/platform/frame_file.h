// A file of frames, read one frame at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/platform/files.h"

namespace velkaro {

// Reads the frames of a regular file in turn. A frame's header is checked before its payload is
// read, so a file that is not ours, or that claims more than it holds, is refused at the cost of a
// header. The errors are those of InputFile and unframe.
class FrameFile {
 public:
  FrameFile(const std::string& path, std::uint32_t format);

  bool at_end();

  // The payload of the next frame, checked. It lasts until the next call.
  std::string_view next();

  // A FormatError unless the file ends here.
  void expect_end();

 private:
  void read_header();

  InputFile file_;
  std::uint32_t format_;
  std::uint64_t size_;
  std::uint64_t read_ = 0;  // of the file so far
  std::string header_;      // of the next frame, once read
  bool header_read_ = false;
  std::string frame_;  // the last one
};

}  // namespace velkaro
