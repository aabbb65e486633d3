// A file of frames, read one frame at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "src/platform/files.h"

namespace velkaro {

// Reads the frames of a regular file in turn. A frame's header is checked before its payload is
// read, so a file that is not ours, or that claims more than it holds, is refused at the cost of a
// header. The errors are those of InputFile and unframe, and bad_alloc when there is no room for a
// frame.
//
// A frame is kept apart from the heap, so that what has been read of it can go back to the system
// while the values that it holds are built: loading a large file then takes little more room than
// what it holds, rather than that and the whole file besides.
class FrameFile {
 public:
  FrameFile(const std::string& path, std::uint32_t format);

  bool at_end();

  // The payload of the next frame, checked. It lasts until the next call, except for what is let
  // go.
  std::string_view next();

  // Gives back the pages of the last frame that lie wholly before the position, which is in its
  // payload. They are not to be read again.
  void let_go_before(const char* position);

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
  // The last frame, in pages of its own.
  class Pages {
   public:
    Pages() = default;
    explicit Pages(std::size_t size);
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    ~Pages();

    char* data() const { return start_; }
    // The pages before the position go back to the system.
    void unmap_before(const char* position);

   private:
    char* start_ = nullptr;  // of what is still mapped
    std::size_t size_ = 0;
  };
  std::unique_ptr<Pages> frame_;
};

}  // namespace velkaro
