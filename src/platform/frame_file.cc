/*
 * Reads a file as a run of frames, one at a time, each into pages of its own that can be given
 * back while the frame is still in use. A header is read ahead once and kept, so that at_end can
 * look for another frame without losing it for next. Each call to next frees the previous frame's
 * pages, and with them whatever still points there.
 */
#include "src/platform/frame_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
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
  // What the file can still hold from this header on: with 300 bytes read before it in a file of
  // 1000, that is 700. The min stops the subtraction from wrapping if more was read than the size
  // first taken.
  const std::uint64_t length = payload_length(format_, header_, size_ - std::min(start, size_));
  frame_.reset();  // its room may be needed for the next
  frame_ = std::make_unique<Pages>(frame_header_size + length);
  std::ranges::copy(header_, frame_->data());
  const std::size_t payload_read =
      file_.read(std::span(frame_->data() + frame_header_size, length));
  read_ += payload_read;
  // The file may have shrunk since its size was taken.
  std::string_view rest(frame_->data(), frame_header_size + payload_read);
  return unframe(format_, rest);
}

// Needs a frame from next, and a position within it.
void FrameFile::let_go_before(const char* position) { frame_->unmap_before(position); }

namespace {

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

// Rounded up to whole pages: with pages of 4096 bytes, 5000 becomes 8192.
FrameFile::Pages::Pages(std::size_t size)
    : size_((size + page_size() - 1) / page_size() * page_size()) {
  void* pages = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  start_ = static_cast<char*>(pages);
}

FrameFile::Pages::~Pages() {
  if (size_ > 0) munmap(start_, size_);
}

void FrameFile::Pages::unmap_before(const char* position) {
  if (position <= start_) return;
  // Rounded down, so that the page holding the position stays: 5000 bytes in, only the first 4096
  // go.
  const std::size_t before =
      std::min(static_cast<std::size_t>(position - start_), size_) / page_size() * page_size();
  if (before == 0) return;
  munmap(start_, before);
  start_ += before;
  size_ -= before;
}

void FrameFile::expect_end() { Reader::check(at_end(), "there are bytes after the end"); }

}  // namespace velkaro
