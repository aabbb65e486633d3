// The pieces of an MP3 file.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "source/mp3/io.h"

namespace velkaro {

// Writes four bytes, highest first, with bits_each bits of the number in each. With 7 the top bit
// of each byte stays clear, as ID3v2 sizes need: 300 gives 0, 0, 2, 44, and with 8 it gives 0, 0,
// 1, 44.
inline std::string number_bytes(std::size_t number, int bits_each) {
  std::string bytes;
  for (int i = 3; i >= 0; --i) {
    bytes += static_cast<char>(number >> (i * bits_each) & ((1U << bits_each) - 1));
  }
  return bytes;
}

// Fills up with zero bytes, and cuts a text that is longer than the size.
inline std::string padded(std::string text, std::size_t size) {
  text.resize(size);
  return text;
}

inline std::string id3v2_frame(int version, const std::string& id, const std::string& content,
                               char flags = 0) {
  return id + number_bytes(content.size(), version == 3 ? 8 : 7) + '\0' + flags + content;
}

// The version is the byte itself, not a digit, and the size leaves out the ten bytes of the
// header.
inline std::string id3v2_tag(char version, const std::string& body, char flags = 0) {
  return std::string("ID3") + version + '\0' + flags + number_bytes(body.size(), 7) + body;
}

// Adds up to the fixed 128 bytes of such a tag, provided that genre is its last byte.
inline std::string id3v1_tag(const std::string& year, const std::string& comment, char genre,
                             const std::string& artist = "Band") {
  return "TAG" + padded("Song", 30) + padded(artist, 30) + padded("Disc", 30) + padded(year, 4) +
         padded(comment, 30) + genre;
}

// A silent frame of MPEG-1 Layer III at 48 kHz, which lasts 24 ms, of 64 or of 128 kbit/s.
inline std::string audio_frame(int bitrate = 128) {
  // 144 * bitrate * 1000 / 48000 is three bytes for each kbit/s.
  return padded(bitrate == 64 ? "\xFF\xFB\x54" : "\xFF\xFB\x94", bitrate * std::size_t{3});
}

class MemoryIo final : public Mp3id3::Io {
 public:
  explicit MemoryIo(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(std::span<char> buffer) override {
    // Copies less than asked near the end and nothing at it, which is how a reader sees the end of
    // the file.
    const std::size_t count = bytes_.copy(buffer.data(), buffer.size(), position_);
    position_ += static_cast<std::int64_t>(count);
    bytes_read += count;
    return count;
  }

  std::int64_t lseek(std::int64_t offset, int origin) override {
    return position_ = offset + (origin == SEEK_END   ? std::ssize(bytes_)
                                 : origin == SEEK_CUR ? position_
                                                      : 0);
  }

  std::size_t bytes_read = 0;

 private:
  std::string bytes_;
  std::int64_t position_ = 0;
};

}  // namespace velkaro
