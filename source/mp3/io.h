// The bytes of an MP3 file, wherever they are kept, and the numbers written in them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velkaro::Mp3id3 {

// An open file, which is closed when it is destroyed.
class Io {
 public:
  // A regular file of the platform. Anything else is a NotRegularFile, at once.
  static std::unique_ptr<Io> openfile(const std::string& path);

  virtual ~Io() = default;

  // As InputFile's read and seek.
  virtual std::size_t read(std::span<char> buffer) = 0;
  virtual std::int64_t lseek(std::int64_t offset, int origin) = 0;

  std::int64_t size();

  // Fewer bytes than asked for if the file ends first, so a count need not be trusted.
  std::string read_at(std::int64_t offset, std::int64_t count);
};

constexpr unsigned byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// A number of up to four bytes, the most significant first. A syncsafe one has 7 bits in each.
std::int64_t big_endian(std::string_view bytes);
std::int64_t syncsafe(std::string_view bytes);

constexpr std::string_view until_zero(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace velkaro::Mp3id3
