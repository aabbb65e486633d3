// Values to bytes and back.
//
// Writer::put and Reader::get take integers, booleans, doubles, strings, optionals, pairs, vectors,
// variants, plain structs of up to four of these, and any class that has
//     void save(Writer&) const;
//     static T load(Reader&);
// A shared value is saved once by its owner, and everywhere else as its position there.
//
// On disk, a value sits in a frame that carries a format number, its length and a checksum. The
// reader trusts nothing, in or behind the frame: whatever is wrong is a FormatError.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src/platform/error.h"
#include "src/platform/members.h"

namespace velkaro {
namespace detail {

template <class T, template <class...> class Template>
constexpr bool is_a = false;
template <template <class...> class Template, class... Arguments>
constexpr bool is_a<Template<Arguments...>, Template> = true;

}  // namespace detail

class Writer {
 public:
  // Without a sink, all that is put stays here. With one, it is handed on in pieces as it grows,
  // after room for the frame's header, and `header` tells at the end what goes in that room.
  using Sink = std::function<void(std::string_view)>;
  Writer();
  explicit Writer(Sink sink);

  template <class T>
  void put(const T& value) {
    if constexpr (requires { value.save(*this); }) {
      value.save(*this);
    } else if constexpr (std::same_as<T, char>) {
      bytes_ += value;
    } else if constexpr (std::unsigned_integral<T>) {
      put_number(value);
    } else if constexpr (std::signed_integral<T>) {
      // The sign goes in the lowest bit, so that small negative numbers stay short.
      const auto bits = static_cast<std::uint64_t>(value);
      put_number(value < 0 ? ~(bits << 1) : bits << 1);
    } else if constexpr (std::same_as<T, double>) {
      put_number(std::bit_cast<std::uint64_t>(value));
    } else if constexpr (std::convertible_to<T, std::string_view>) {
      put_text(value);
    } else if constexpr (detail::is_a<T, std::optional>) {
      put(value.has_value());
      if (value) put(*value);
    } else if constexpr (detail::is_a<T, std::pair>) {
      put(value.first);
      put(value.second);
    } else if constexpr (detail::is_a<T, std::vector>) {
      put(value.size());
      for (const auto& element : value) put(element);
    } else if constexpr (detail::is_a<T, std::variant>) {
      put(value.index());
      std::visit([&](const auto& alternative) { put(alternative); }, value);
    } else {
      std::apply([&](const auto&... member) { (put(member), ...); }, members_of(value));
    }
  }

  // Without a sink: everything that was put, without a frame.
  std::string_view payload() const;

  // Without a sink: everything that was put, in its frame. Frames may follow one another in a file.
  std::string frame(std::uint32_t format) &&;

  // With a sink: hands on the rest, and returns the header of the frame.
  std::string header(std::uint32_t format) &&;

 private:
  static constexpr std::size_t piece_size = 1 << 20;

  void put_number(std::uint64_t number) {
    for (; number >= 0x80; number >>= 7) bytes_ += static_cast<char>(number | 0x80);
    bytes_ += static_cast<char>(number);
    if (sink_ && bytes_.size() >= piece_size) hand_on();
  }
  void put_text(std::string_view text);
  void hand_on();

  std::string bytes_;  // room for the frame's header, then the payload
  Sink sink_;
  std::size_t header_room_;      // at the start of bytes_, until the sink has had it
  std::uint64_t handed_on_ = 0;  // bytes of the payload
  std::uint32_t checksum_ = 0;   // of those bytes
};

// The header of a frame, in front of its payload, tells its format, length and checksum.
inline constexpr std::size_t frame_header_size = 20;

// Puts bytes in a frame.
std::string frame(std::uint32_t format, std::string_view payload);

// Checks the header at the front of `bytes`, a frame of which `available` bytes are there, header
// and all, and returns the length of its payload. What the header is wrong about is found before
// the payload has been read: unframe then checks the rest.
std::uint64_t payload_length(std::uint32_t format, std::string_view bytes, std::uint64_t available);

// Takes the first frame off `bytes`, checks it and returns its payload.
std::string_view unframe(std::uint32_t format, std::string_view& bytes);

// Reads from bytes that the caller keeps alive.
class Reader {
 public:
  explicit Reader(std::string_view payload) : rest_(payload) {}

  // Tells `let_go`, every few megabytes, where the reading has come to: what lies before that is
  // not read again, and its memory can go while the values that it held are built.
  using LetGo = std::function<void(const char* position)>;
  Reader(std::string_view payload, LetGo let_go);

  template <class T>
  T get() {
    if constexpr (requires { T::load(*this); }) {
      return T::load(*this);
    } else if constexpr (std::same_as<T, char>) {
      return take(1).front();
    } else if constexpr (std::same_as<T, bool>) {
      return get_index(2) == 1;
    } else if constexpr (std::unsigned_integral<T>) {
      return narrow<T>(get_number());
    } else if constexpr (std::signed_integral<T>) {
      const std::uint64_t bits = get_number();
      return narrow<T>(static_cast<std::int64_t>((bits & 1) != 0 ? ~(bits >> 1) : bits >> 1));
    } else if constexpr (std::same_as<T, double>) {
      return get_double();
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, std::string_view>) {
      return T(take(get_count()));
    } else if constexpr (detail::is_a<T, std::optional>) {
      return get<bool>() ? T(get<typename T::value_type>()) : std::nullopt;
    } else if constexpr (detail::is_a<T, std::pair>) {
      return T{get<typename T::first_type>(), get<typename T::second_type>()};
    } else if constexpr (detail::is_a<T, std::vector>) {
      T elements;
      for (auto n = get_count(); n > 0; --n) elements.push_back(get<typename T::value_type>());
      return elements;
    } else if constexpr (detail::is_a<T, std::variant>) {
      return get_alternative<T>(get_index(std::variant_size_v<T>));
    } else {
      T value{};
      std::apply([&](auto&... member) { (get_into(member), ...); }, members_of(value));
      return value;
    }
  }

  // The number of elements that follow, put as a std::size_t. Each takes at least a byte, so a
  // damaged count cannot ask for memory out of proportion to the file.
  std::size_t get_count() {
    const std::uint64_t count = get_number();
    check(count <= rest_.size(), "a size runs past the end");
    return count;
  }

  // A position below `limit`, put as an unsigned number.
  std::size_t get_index(std::size_t limit) {
    const std::uint64_t index = get_number();
    check(index < limit, "a reference leads nowhere");
    return index;
  }

  void expect_end() const { check(rest_.empty(), "there are bytes after the end"); }

  // For the invariants of what was read.
  static void check(bool sound, std::string_view problem) {
    if (!sound) fail(problem);
  }
  [[noreturn]] static void fail(std::string_view problem);

 private:
  template <class T>
  void get_into(T& member) {
    member = get<T>();
  }

  template <class T>
  static T narrow(auto number) {
    check(std::in_range<T>(number), "a number is out of range");
    return static_cast<T>(number);
  }

  template <class Variant, std::size_t first = 0>
  Variant get_alternative(std::size_t index) {
    if constexpr (first + 1 < std::variant_size_v<Variant>) {
      if (index != first) return get_alternative<Variant, first + 1>(index);
    }
    return Variant(std::in_place_index<first>, get<std::variant_alternative_t<first, Variant>>());
  }

  std::uint64_t get_number();
  double get_double();
  std::string_view take(std::size_t size);
  void let_go_of_what_was_read();

  static constexpr std::size_t let_go_step = std::size_t{4} << 20;

  std::string_view rest_;
  LetGo let_go_;
  std::size_t let_go_below_ = 0;  // of what is left to read: the next time to let go
};

}  // namespace velkaro
