#include "src/platform/frame_file.h"

#include <algorithm>
#include <span>

#include "src/platform/serialiser.h"

namespace velkaro {

FrameFile::FrameFile(const std::string& path, std::uint32_t format)
    : file_(path, InputFile::Kind::regular), format_(format), size_(file_.size()) {}

// As much of the next header as there is.
void FrameFile::read_header() {
  if (header_read_) return;
  header_.resize(frame_header_size);
  header_.resize(file_.read(header_));
  read_ += header_.size();
  header_read_ = true;
}

bool FrameFile::at_end() {
  read_header();
  return header_.empty();
}

std::string_view FrameFile::next() {
  read_header();
  header_read_ = false;
  const std::uint64_t start = read_ - header_.size();
  const std::uint64_t length = payload_length(format_, header_, size_ - std::min(start, size_));
  frame_ = header_;
  frame_.resize(frame_header_size + length);
  const std::size_t payload_read = file_.read(std::span(frame_).subspan(frame_header_size));
  frame_.resize(frame_header_size + payload_read);  // the file may have shrunk since
  read_ += payload_read;
  std::string_view rest = frame_;
  return unframe(format_, rest);
}

void FrameFile::expect_end() { Reader::check(at_end(), "there are bytes after the end"); }

}  // namespace velkaro
