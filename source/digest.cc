#include "source/digest.h"

#include <algorithm>
#include <array>
#include <bit>

namespace velkaro {
namespace {

// MD5, as RFC 1321 gives it. GLib's checksum would allocate for each digest, and end the program
// when it finds no memory for it; this takes no memory but its stack.

using State = std::array<std::uint32_t, 4>;

constexpr std::size_t block_size = 64;

// The whole part of 2^32 times the absolute sine of each step from 1.
constexpr std::array<std::uint32_t, 64> sines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// How far each step of a round rotates, for each of the four rounds.
constexpr std::array<std::array<int, 4>, 4> rotations = {
    {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}}};

std::uint32_t little_endian_word(const unsigned char* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Mixes one block into the state, in four rounds of sixteen steps.
void mix(State& state, const unsigned char* block) {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = little_endian_word(block + 4 * i);
  auto [a, b, c, d] = state;
  for (std::size_t step = 0; step < sines.size(); ++step) {
    const std::size_t round = step / 16;
    std::uint32_t f = 0;
    std::size_t word = 0;
    if (round == 0) {
      f = (b & c) | (~b & d);
      word = step;
    } else if (round == 1) {
      f = (d & b) | (~d & c);
      word = 5 * step + 1;
    } else if (round == 2) {
      f = b ^ c ^ d;
      word = 3 * step + 5;
    } else {
      f = c ^ (b | ~d);
      word = 7 * step;
    }
    f += a + sines[step] + words[word % 16];
    a = d;
    d = c;
    c = b;
    b += std::rotl(f, rotations[round][step % 4]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

Digest Digest::of(std::string_view text) {
  State state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t whole = text.size() - text.size() % block_size;
  for (std::size_t at = 0; at < whole; at += block_size) mix(state, bytes + at);

  // The bytes after the whole blocks, a one bit, zeros and the length in bits fill one block or
  // two.
  std::array<unsigned char, 2 * block_size> last{};
  const std::size_t rest = text.size() - whole;
  std::copy_n(bytes + whole, rest, last.begin());
  last[rest] = 0x80;
  const std::size_t end = rest < block_size - 8 ? block_size : 2 * block_size;
  const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  for (std::size_t i = 0; i < 8; ++i) last[end - 8 + i] = static_cast<unsigned char>(bits >> 8 * i);
  for (std::size_t at = 0; at < end; at += block_size) mix(state, last.data() + at);

  // The digest is the state's words with their low bytes first, read here from its first byte.
  Digest digest;
  for (std::size_t i = 0; i < 16; ++i) {
    std::uint64_t& half = i < 8 ? digest.high : digest.low;
    half = half << 8 | (state[i / 4] >> 8 * (i % 4) & 0xFF);
  }
  return digest;
}

std::string Digest::abbreviation() const {
  std::string digits;
  for (int shift = 60; shift >= 32; shift -= 4) digits += "0123456789abcdef"[(high >> shift) & 15];
  return digits;
}

}  // namespace velkaro
