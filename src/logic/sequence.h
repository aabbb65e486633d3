#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velkaro::Logic {

// A lazy sequence: each call gives the next element, or nothing at the end.
template <class T>
using Sequence = std::function<std::optional<T>()>;

template <class T>
Sequence<T> sequence_of(std::vector<T> elements) {
  return [elements = std::move(elements), next = std::size_t{0}]() mutable {
    return next < elements.size() ? std::optional(elements[next++]) : std::nullopt;
  };
}

// One sequence after another. The second is not even made until the first has ended.
template <class T, class MakeSecond>
Sequence<T> followed_by(Sequence<T> first, MakeSecond make_second) {
  return [current = std::move(first), make_second, on_second = false]() mutable {
    std::optional<T> next = current();
    if (next || std::exchange(on_second, true)) return next;
    current = make_second();
    return current();
  };
}

}  // namespace velkaro::Logic
