// The members of a small plain struct as a tuple of references, so that generic code can visit
// them.
#pragma once

#include <tuple>
#include <type_traits>

namespace velkaro {
namespace detail {

// Stands in for a member of any type while we count how many initialisers a struct takes.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class Struct, class... Members>
constexpr std::size_t member_count() {
  if constexpr (requires { Struct{Members{}..., AnyMember{}}; }) {
    return member_count<Struct, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

}  // namespace detail

template <class Struct>
auto members_of(Struct& value) {
  constexpr std::size_t count = detail::member_count<std::remove_const_t<Struct>>();
  if constexpr (count == 1) {
    auto& [a] = value;
    return std::tie(a);
  } else if constexpr (count == 2) {
    auto& [a, b] = value;
    return std::tie(a, b);
  } else if constexpr (count == 3) {
    auto& [a, b, c] = value;
    return std::tie(a, b, c);
  } else {
    static_assert(count == 4, "only structs of one to four members are supported");
    auto& [a, b, c, d] = value;
    return std::tie(a, b, c, d);
  }
}

}  // namespace velkaro
