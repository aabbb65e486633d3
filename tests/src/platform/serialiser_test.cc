/*
 * Takes values through a Writer into bytes and back through a Reader, and requires damaged or
 * impossible bytes to throw FormatError. The bare bytes of the values are the payload; a frame
 * puts a header with a format number around it. The same sample record goes through frames in
 * memory, frames streamed to a file in pieces, and a frame file whose memory is given back during
 * reading. Streaming has a fixed order: put the values, write the header over the start, then
 * commit.
 */
#include "src/platform/serialiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "src/platform/files.h"
#include "src/platform/frame_file.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {
namespace {

// Its members cover a list, an optional, a variant and a pair, and the defaulted comparison lets a
// test check them in one go.
struct Record {
  std::vector<std::int64_t> numbers;
  std::optional<std::string> text;
  std::vector<std::variant<bool, double, char>> choices;
  std::pair<int, std::size_t> pair;
  bool operator==(const Record&) const = default;
};

using Limits = std::numeric_limits<std::int64_t>;
// In steps: GCC 12 frees a member twice when a later one throws inside one braced list.
const Record sample = [] {
  Record record;
  record.numbers = {0, -1, 127, 128, Limits::min(), Limits::max()};
  // The length is given because the zero byte would otherwise end the string after "a".
  record.text = std::string("a\0\xff", 3);
  record.choices = {true, -2.5, '\x80'};
  record.pair = {-7, std::numeric_limits<std::size_t>::max()};
  return record;
}();
constexpr std::uint32_t format = 3;

std::string payload_of(const auto& value) {
  Writer out;
  out.put(value);
  return std::string(out.payload());
}

template <class T>
T read(std::string_view payload) {
  Reader in(payload);
  T value = in.get<T>();
  // Without this, bytes left over after the value would go unnoticed; the test with an added "x"
  // relies on it.
  in.expect_end();
  return value;
}

TEST(Serialiser, FramesFollowOneAnother) {
  Writer out;
  out.put(sample);
  const std::string file = std::move(out).frame(format) + frame(format, "second");
  std::string_view rest = file;
  // unframe moves rest past the frame it has opened, so the next call meets the second frame and
  // rest ends up empty.
  EXPECT_EQ(read<Record>(unframe(format, rest)), sample);
  EXPECT_EQ(unframe(format, rest), "second");
  EXPECT_EQ(rest, "");
}

// Several pieces long, and abandoned once half-way, which leaves the old file alone.
TEST(Serialiser, AFrameStreamedToAFileIsTheFrameWrittenAtOnce) {
  std::vector<std::string> texts;
  // About three million bytes, enough for the Writer to hand over several pieces.
  for (int i = 0; i < 3000; ++i) texts.emplace_back(1000, static_cast<char>('a' + i % 26));
  const ScratchDirectory dir;
  const std::string path = dir.write("frame", "old");
  const auto stream = [&](bool finish) {
    FileReplacement file(path);
    Writer out([&](std::string_view piece) { file.write(piece); });
    out.put(texts);
    // Leaving here destroys the FileReplacement without a commit, so the path must keep "old" and
    // no other file may stay in the directory.
    if (!finish) return;
    out.put(sample);
    // The header comes last because it is taken from the Writer once the values have been put, yet
    // it belongs at the front of the file.
    file.rewrite_start(std::move(out).header(format));
    file.commit();
  };

  stream(false);
  EXPECT_EQ(read_file(path), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"frame"});
  stream(true);
  Writer whole;
  whole.put(texts);
  whole.put(sample);
  EXPECT_EQ(read_file(path), std::move(whole).frame(format));
}

// A frame of many megabytes, given back as it is read: nothing that is still to be read goes, and
// the reader comes to its end with every value as it was written.
TEST(Serialiser, AFrameLetGoOfAsItIsReadHoldsWhatWasWritten) {
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(std::to_string(i) + std::string(4000, 'x'));
  const ScratchDirectory dir;
  const std::string path = dir / "frame";
  {
    FileReplacement file(path);
    Writer out([&](std::string_view piece) { file.write(piece); });
    out.put(texts);
    out.put(sample);
    file.rewrite_start(std::move(out).header(format));
    file.commit();
  }

  FrameFile file(path, format);
  const std::string_view payload = file.next();
  std::vector<const char*> let_go;
  // The Reader calls this with a position it has read past. Passing it on lets the file drop what
  // lies before, so a position too far ahead would spoil values still to be read.
  Reader in(payload, [&](const char* position) {
    let_go.push_back(position);
    file.let_go_before(position);
  });
  EXPECT_EQ(in.get<std::vector<std::string>>(), texts);
  EXPECT_EQ(in.get<Record>(), sample);
  in.expect_end();
  // With fewer than two calls the check of their order would prove nothing.
  ASSERT_GE(let_go.size(), 2U);
  EXPECT_TRUE(std::ranges::is_sorted(let_go));
  EXPECT_GT(let_go.front(), payload.data());
  EXPECT_LT(let_go.back(), payload.data() + payload.size());
}

TEST(Serialiser, AFrameShowsEveryCutAndEveryFlippedBit) {
  const std::string whole = frame(format, payload_of(sample));
  // The view is taken by value because unframe moves it forward; the caller's bytes stay whole for
  // the next round.
  const auto open = [](std::string_view bytes) { unframe(format, bytes); };
  for (std::size_t at = 0; at < whole.size(); ++at) {
    EXPECT_THROW(open(whole.substr(0, at)), FormatError) << at;
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = whole;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      EXPECT_THROW(open(damaged), FormatError) << at;
    }
  }
}

TEST(Serialiser, RefusesImpossibleValues) {
  const std::string whole = payload_of(sample);
  // No frame protects these bytes, so the Reader itself must notice that each shortened payload
  // ends too early.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_THROW(read<Record>(whole.substr(0, size)), FormatError) << size;
  }
  EXPECT_THROW(read<Record>(whole + "x"), FormatError);
  // The number is read as the length of a list, 2 to the power 60, with no elements behind it. It
  // must be refused as bad input, not met with a huge allocation.
  EXPECT_THROW(read<std::vector<int>>(payload_of(std::size_t{1} << 60)), FormatError);
  EXPECT_THROW(read<int>(payload_of(Limits::max())), FormatError);
  EXPECT_THROW(read<bool>(payload_of(2U)), FormatError);
  // The first number picks the alternative; with two of them only 0 and 1 exist, so 2 is refused.
  EXPECT_THROW((read<std::variant<int, bool>>(payload_of(std::pair(2U, 0)))), FormatError);
  EXPECT_THROW(read<double>(payload_of(std::numeric_limits<double>::quiet_NaN())), FormatError);
  EXPECT_THROW(read<std::size_t>(std::string(20, '\xff')), FormatError);
}

}  // namespace
}  // namespace velkaro
