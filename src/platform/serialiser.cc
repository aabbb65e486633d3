/*
 * Builds and checks frames, and encodes and decodes the values in their payloads. A writer either
 * keeps its payload behind room for the header, to be framed in place, or passes it to a sink
 * piece by piece while it keeps a running length and checksum. Unframing tests the mark, the
 * format and the length before it sums the payload. A reader then consumes the payload from the
 * front, and reports what it has finished with so that it can be let go.
 */
#include "src/platform/serialiser.h"

#include <zlib.h>

#include <cmath>

namespace velkaro {
namespace {

// The header of a frame: the mark, then three little-endian numbers.
constexpr std::string_view mark = "\x89VKR";
constexpr std::size_t format_size = 4;
constexpr std::size_t length_size = 8;
constexpr std::size_t checksum_size = 4;
// The parts make 4 + 4 + 8 + 4 = 20 bytes. The sum must hold, since the payload is taken to start
// at frame_header_size.
static_assert(mark.size() + format_size + length_size + checksum_size == frame_header_size);

// Passing the result for one piece as so_far goes on with the next, and gives the same sum as all
// the bytes at once.
std::uint32_t checksum(std::string_view bytes, std::uint32_t so_far = 0) {
  return crc32_z(so_far, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

// The lowest byte goes first whatever the machine's own order: 258 in four bytes is 02 01 00 00.
void append_fixed(std::string& bytes, std::uint64_t number, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(number >> (8 * i));
}

std::uint64_t take_fixed(std::string_view& bytes, std::size_t size) {
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Without the cast, a byte from 0x80 up could be negative as a char and set all the higher
    // bits. The caller makes sure that size bytes are there.
    number |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  bytes.remove_prefix(size);
  return number;
}

std::string header(std::uint32_t format, std::uint64_t length, std::uint32_t payload_checksum) {
  std::string bytes(mark);
  append_fixed(bytes, format, format_size);
  append_fixed(bytes, length, length_size);
  append_fixed(bytes, payload_checksum, checksum_size);
  return bytes;
}

std::string header(std::uint32_t format, std::string_view payload) {
  return header(format, payload.size(), checksum(payload));
}

}  // namespace

std::string frame(std::uint32_t format, std::string_view payload) {
  return header(format, payload).append(payload);
}

std::uint64_t payload_length(std::uint32_t format, std::string_view bytes,
                             std::uint64_t available) {
  if (!bytes.starts_with(mark)) throw FormatError("this file was not written by Velkaro");
  if (bytes.size() < frame_header_size) throw FormatError("the file is truncated");
  bytes.remove_prefix(mark.size());
  if (take_fixed(bytes, format_size) != format) {
    throw FormatError("the file is of another kind, or from another version of Velkaro");
  }
  const std::uint64_t length = take_fixed(bytes, length_size);
  // What is available includes the header: of 100 bytes, a payload can have 80. Subtracting avoids
  // the overflow that adding the header's size to a huge length would cause, and the first test
  // keeps the difference from wrapping.
  if (available < frame_header_size || length > available - frame_header_size) {
    throw FormatError("the file is truncated");
  }
  return length;
}

std::string_view unframe(std::uint32_t format, std::string_view& bytes) {
  const std::uint64_t length = payload_length(format, bytes, bytes.size());
  // Skips the 16 bytes already checked, up to the checksum.
  bytes.remove_prefix(frame_header_size - checksum_size);
  const std::uint64_t expected_checksum = take_fixed(bytes, checksum_size);

  const std::string_view payload = bytes.substr(0, length);
  Reader::check(checksum(payload) == expected_checksum, "the checksum does not match");
  // Leaves bytes at whatever follows the frame, so that frames in a row can be taken one after
  // another.
  bytes.remove_prefix(length);
  return payload;
}

Writer::Writer() : Writer(nullptr) {}

Writer::Writer(Sink sink)
    : bytes_(frame_header_size, '\0'), sink_(std::move(sink)), header_room_(frame_header_size) {}

std::string_view Writer::payload() const {
  return std::string_view(bytes_).substr(frame_header_size);
}

std::string Writer::frame(std::uint32_t format) && {
  // The header fills the room kept for it exactly, so the payload need not move. This holds only
  // while nothing has been handed on.
  bytes_.replace(0, frame_header_size, velkaro::header(format, payload()));
  return std::move(bytes_);
}

std::string Writer::header(std::uint32_t format) && {
  // The last piece must go out first, since the header states the length and checksum of all of
  // them.
  hand_on();
  return velkaro::header(format, handed_on_, checksum_);
}

void Writer::put_text(std::string_view text) {
  put_number(text.size());
  bytes_ += text;
}

void Writer::hand_on() {
  // The first piece reaches the sink with the zeroed room for the header in front, which holds its
  // place until the header is known. That room counts neither in the checksum nor in the length,
  // and later pieces have none.
  const std::string_view payload = std::string_view(bytes_).substr(header_room_);
  checksum_ = checksum(payload, checksum_);
  handed_on_ += payload.size();
  sink_(bytes_);
  bytes_.clear();
  header_room_ = 0;
}

void Reader::fail(std::string_view problem) {
  throw FormatError("the file is damaged (" + std::string(problem) + ")");
}

// Numbers are most of what is read, so the bytes of one are taken together.
std::uint64_t Reader::get_number() {
  if (rest_.size() < let_go_below_) let_go_of_what_was_read();
  std::uint64_t number = 0;
  std::size_t used = 0;
  // Each byte gives seven bits, lowest first, and its top bit says that more follow: AC 02 is 44 +
  // 2 * 128 = 300. Ten bytes are the most that a number may take.
  for (int shift = 0; shift < 64; shift += 7) {
    check(used < rest_.size(), "a value runs past the end");
    const auto byte = static_cast<unsigned char>(rest_[used++]);
    number |= std::uint64_t{byte & 0x7fU} << shift;
    if (byte < 0x80) {
      rest_.remove_prefix(used);
      return number;
    }
  }
  fail("a number is too long");
}

double Reader::get_double() {
  const auto value = std::bit_cast<double>(get_number());
  check(!std::isnan(value), "a number is not a number");
  return value;
}

// The threshold is in bytes still unread. At 0 no size is below it, so a payload of one step or
// less is never let go.
Reader::Reader(std::string_view payload, LetGo let_go)
    : rest_(payload),
      let_go_(std::move(let_go)),
      let_go_below_(payload.size() > let_go_step ? payload.size() - let_go_step : 0) {}

void Reader::let_go_of_what_was_read() {
  let_go_(rest_.data());
  let_go_below_ = rest_.size() > let_go_step ? rest_.size() - let_go_step : 0;
}

// The result points into the payload. Letting go happens at the start of a read, so the bytes last
// at least until the next one.
std::string_view Reader::take(std::size_t size) {
  if (rest_.size() < let_go_below_) let_go_of_what_was_read();
  check(size <= rest_.size(), "a value runs past the end");
  const std::string_view bytes = rest_.substr(0, size);
  rest_.remove_prefix(size);
  return bytes;
}

}  // namespace velkaro
