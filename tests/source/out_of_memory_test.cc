// Records read while memory runs out. A reading throws bad_alloc, as any allocation does, whichever
// of its allocations fails, and the next one reads as if nothing had happened. Nothing that a
// reader calls ends the program for want of memory, as the libraries' own allocators do.
#include <gmock/gmock.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <new>
#include <vector>

#include "source/digest.h"
#include "source/mp3/frame_text.h"
#include "source/mp3/mp3.h"
#include "src/syntax/printer.h"
#include "tests/source/mp3/mp3_bytes.h"
#include "tests/support/address_space.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/scratch_directory.h"

namespace velkaro {
namespace {

using namespace std::string_literals;

// Texts in each encoding of a tag, with characters that the C locale lacks and bytes that are not
// UTF-8, long enough to be allocated.
std::string song() {
  const std::string title = "\3Caf\xC3\xA9 \xE9 and a title longer than a short string"s;
  const std::string artist = "\1\xFF\xFE\xE9\0t\0\xE9\0t\0\xE9\0t\0\xE9\0t\0\xE9\0t\0\xE9\0t\0"s;
  const std::string comment = "\0eng\0Gr\xFC\xDF and a comment longer than a short string"s;
  return id3v2_tag(4, id3v2_frame(4, "TIT2", title) + id3v2_frame(4, "TPE1", artist) +
                          id3v2_frame(4, "COMM", comment)) +
         std::string(3000, '\0');
}

std::vector<std::string> records_of(const std::string& path) {
  std::vector<std::string> records;
  Mp3::get_parts(path, [&](RecordPart part) {
    records.push_back(part.preview + ": " +
                      Syntax::stringizer(Fields::prints(std::move(part.fields))));
  });
  return records;
}

TEST(Mp3OutOfMemory, AReadingThatFailsLeavesNothingBehind) {
  if (!FailingAllocations::available()) GTEST_SKIP();
  ScratchDirectory directory;
  const std::string path = directory.write("a.mp3", song());
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::setlocale(LC_CTYPE, locale);
    const std::vector<std::string> expected = records_of(path);
    ASSERT_THAT(expected, testing::ElementsAre(testing::HasSubstr("Caf")));
    FailingAllocations::expect_each_failure_left_behind_nothing([&] { return records_of(path); },
                                                                expected);
  }
  std::setlocale(LC_CTYPE, "C");
}

// The stack grows into address space too, so it takes what it needs before the limit.
[[gnu::noinline]] void grow_the_stack() {
  std::array<volatile char, 256 * 1024> stack;
  for (std::size_t i = 0; i < stack.size(); i += 4096) stack[i] = 0;
}

// Takes every block, of every size, that a limit on address space leaves room for. Exits with 0 if
// texts are then converted or fail with bad_alloc, and digests are taken.
[[noreturn]] void read_with_no_room_left(const char* locale) {
  std::setlocale(LC_CTYPE, locale);
  std::vector<void*> blocks;
  blocks.reserve(std::size_t{1} << 20);
  grow_the_stack();
  if (!limit_address_space(4 * megabyte)) std::_Exit(2);
  for (std::size_t size = 65536; size > 0; size = size * 7 / 8) {
    while (blocks.size() < blocks.capacity()) {
      void* block = std::malloc(size);
      if (block == nullptr) break;
      blocks.push_back(block);
    }
  }
  const auto unless_out_of_memory = [](auto read) {
    try {
      read();
    } catch (const std::bad_alloc&) {
    }
  };
  unless_out_of_memory([] { Mp3id3::text_of_frame("\3\xC3\xA9t\xE9"); });
  unless_out_of_memory([] { Mp3id3::text_of_latin1("\xE9t\xE9"); });
  if (Digest::of("abc") != Digest{0x900150983cd24fb0, 0xd6963f7d28e17f72}) std::_Exit(1);
  std::_Exit(0);
}

TEST(ReadingWithNoRoomLeft, ThrowsBadAllocOrGoesThrough) {
  if (sanitized_heap) GTEST_SKIP() << "the sanitizer's own heap";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* locale : {"C", "C.UTF-8"}) {
    EXPECT_EXIT(read_with_no_room_left(locale), testing::ExitedWithCode(0), "") << locale;
  }
}

}  // namespace
}  // namespace velkaro
