// A registry that knows of values without keeping them alive. It grows and never shrinks.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace velkaro::Common {

template <class T>
using WeakRegistry = std::vector<std::weak_ptr<T>>;

// The index of the first empty slot, after adding ten if there was none.
template <class T>
std::size_t weak_get_index(WeakRegistry<T>& registry) {
  const std::size_t index =
      std::ranges::find_if(registry, &std::weak_ptr<T>::expired) - registry.begin();
  if (index == registry.size()) registry.resize(index + 10);
  return index;
}

template <class T>
void weak_add(WeakRegistry<T>& registry, const std::shared_ptr<T>& value) {
  const std::size_t index = weak_get_index(registry);
  registry[index] = value;
}

// Calls f on every value that is still alive, in slot order.
template <class T, class F>
void weak_iter(const WeakRegistry<T>& registry, F f) {
  for (const std::weak_ptr<T>& slot : registry) {
    if (const std::shared_ptr<T> value = slot.lock()) f(value);
  }
}

// The values that are still alive, the last slot first.
template <class T>
std::vector<std::shared_ptr<T>> list_of_weak(const WeakRegistry<T>& registry) {
  std::vector<std::shared_ptr<T>> values;
  weak_iter(registry, [&](const std::shared_ptr<T>& value) { values.push_back(value); });
  std::ranges::reverse(values);
  return values;
}

}  // namespace velkaro::Common
