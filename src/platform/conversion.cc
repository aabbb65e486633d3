/*
 * Runs iconv over a whole input through a fixed buffer, and asks the caller's mend what to do
 * wherever it stops for any reason but a full buffer. Each object owns its handle, which a move
 * hands over and the destructor closes.
 */
#include "src/platform/conversion.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

namespace velkaro {

std::optional<Conversion> Conversion::between(const std::string& from, const std::string& to) {
  const iconv_t handle = iconv_open(to.c_str(), from.c_str());
  // iconv_open reports failure as -1, not as null, which leaves null free to mean that there is
  // nothing to close.
  if (reinterpret_cast<std::intptr_t>(handle) != -1) return Conversion(handle);
  if (errno == ENOMEM) throw std::bad_alloc();
  return std::nullopt;
}

Conversion::Conversion(Conversion&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

Conversion& Conversion::operator=(Conversion&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

Conversion::~Conversion() {
  if (handle_ != nullptr) iconv_close(handle_);
}

std::string Conversion::operator()(std::string_view input, const Mend& mend) {
  std::string text;
  text.reserve(input.size());
  std::array<char, 4096> buffer{};
  // Converts into the buffer until the input ends or a stop, then keeps what came out. A null
  // input flushes what a charset with shift states has to write at the end.
  const auto convert = [&](char** in, std::size_t* in_left) {
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    const bool stopped =
        iconv(handle_, in, in_left, &out, &out_left) == static_cast<std::size_t>(-1);
    // Taken before the append, which may change errno.
    const int error = stopped ? errno : 0;
    text.append(buffer.data(), out);
    return error;
  };
  // Back to the initial state, since an earlier call that mend ended by throwing may have left a
  // shift in force.
  iconv(handle_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  while (in_left > 0) {
    const int error = convert(&in, &in_left);
    if (error == 0 || error == E2BIG) continue;
    const std::string_view rest(in, in_left);
    // Passing over at least one byte keeps the loop moving, and at most in_left keeps the
    // subtraction from wrapping round.
    const std::size_t skipped =
        std::clamp<std::size_t>(mend(rest, error == EINVAL, text), 1, in_left);
    in += skipped;
    in_left -= skipped;
  }
  while (convert(nullptr, nullptr) == E2BIG) {
  }
  return text;
}

}  // namespace velkaro
