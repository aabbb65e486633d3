// Text converted from one charset to another by the system's converter, into memory of our own:
// when memory runs out, std::bad_alloc is thrown, as by any other allocation, where a converter
// that allocates for itself would end the program.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// One open conversion between two charsets. It may be used over and over, but by one thread at a
// time.
class Conversion {
 public:
  // What stands where the conversion cannot go on: bytes that are no character of the input's
  // charset, a character that the output's charset lacks, or, if `cut_short`, a character that the
  // end of the input cuts off. Given the input from there on, it appends what stands in its place
  // to `text`, and returns the number of bytes to pass over, which is kept between 1 and what is
  // left.
  using Mend = std::function<std::size_t(std::string_view rest, bool cut_short, std::string& text)>;

  // Nothing where the system cannot convert between the two. Throws std::bad_alloc when memory runs
  // out.
  static std::optional<Conversion> between(const std::string& from, const std::string& to);

  Conversion(Conversion&& other) noexcept;
  Conversion& operator=(Conversion&& other) noexcept;
  ~Conversion();

  // The whole of `input`, converted from the initial state, with `mend` where it cannot be. Throws
  // std::bad_alloc when memory runs out, and whatever `mend` throws.
  std::string operator()(std::string_view input, const Mend& mend);

 private:
  explicit Conversion(iconv_t handle) : handle_(handle) {}

  iconv_t handle_;  // null once moved from
};

}  // namespace velkaro
