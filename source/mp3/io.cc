/*
 * Builds size and read_at on the two virtual primitives, read and lseek, and decodes both kinds of
 * number with one routine. size and read_at move the file position, so a plain read after them
 * needs a seek first.
 */
#include "source/mp3/io.h"

#include <algorithm>
#include <cstdio>

#include "src/platform/files.h"

namespace velkaro::Mp3id3 {
namespace {

class FileIo final : public Io {
 public:
  explicit FileIo(const std::string& path) : file_(path, InputFile::Kind::regular) {}

  std::size_t read(std::span<char> buffer) override { return file_.read(buffer); }
  std::int64_t lseek(std::int64_t offset, int origin) override {
    return file_.seek(offset, origin);
  }

 private:
  InputFile file_;
};

std::int64_t number_of(std::string_view bytes, int bits_each) {
  std::int64_t number = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only the low bits_each bits of a byte count: the bytes 2 and 1 give 2 << 8 | 1 = 513 with 8
    // bits, but 2 << 7 | 1 = 257 with 7.
    number = number << bits_each | (byte_at(bytes, i) & ((1U << bits_each) - 1));
  }
  return number;
}

}  // namespace

std::unique_ptr<Io> Io::openfile(const std::string& path) { return std::make_unique<FileIo>(path); }

std::int64_t Io::size() { return lseek(0, SEEK_END); }

std::string Io::read_at(std::int64_t offset, std::int64_t count) {
  // Cut down before the buffer is allocated, so a huge count costs no more than the rest of the
  // file. An offset at or past the end leaves nothing to read.
  count = std::min(count, size() - offset);
  if (count <= 0) return {};
  std::string bytes(count, '\0');
  lseek(offset, SEEK_SET);
  bytes.resize(read(bytes));
  return bytes;
}

std::int64_t big_endian(std::string_view bytes) { return number_of(bytes, 8); }
std::int64_t syncsafe(std::string_view bytes) { return number_of(bytes, 7); }

}  // namespace velkaro::Mp3id3
