// Changes that apply whole or not at all when memory runs out.
//
// A change that has to be atomic runs in Undo::atomically. Every place that changes lasting state
// first records, with on_undo, how to put back what it is about to change; if the change then
// throws bad_alloc, the records are played backwards and the state is as it was. A change made
// outside atomically records nothing.
//
// A record is made before its change, so a change that fails half-way is covered too. Its reverse
// must therefore also be right when the change did not happen at all, and it must neither throw nor
// allocate: it runs when memory has just run out. The usual way to be sure of that is to reverse
// into room that the change itself left, such as the capacity of a vector that lost an element.
//
// The log belongs to the thread, and all that it covers is changed under the lock.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace velkaro::Undo {

bool recording();

namespace detail {
void record(std::function<void()> reverse);
void begin();
void commit() noexcept;
void roll_back() noexcept;
std::size_t depth() noexcept;
void roll_back_to(std::size_t depth) noexcept;
}  // namespace detail

// The reverse of a change that is about to be made. A reverse that captures no more than two
// pointers or numbers is kept without an allocation of its own.
template <class Reverse>
void on_undo(Reverse&& reverse) {
  if (recording()) detail::record(std::forward<Reverse>(reverse));
}

// Room for so many more elements, so that adding them cannot throw. It grows as push_back would.
template <class T>
void make_room(std::vector<T>& v, std::size_t more = 1) {
  if (v.capacity() - v.size() < more) v.reserve(std::max(2 * v.capacity(), v.size() + more));
}

// A value that owns memory, changed so that an undo swaps the old one back.
template <class T>
void replace(T& where, T value) {
  if (!recording()) {
    where = std::move(value);
    return;
  }
  auto kept = std::make_shared<T>(std::move(value));
  on_undo([&where, kept] { std::swap(where, *kept); });
  std::swap(where, *kept);
}

// The entries of a map, set and taken out so that an undo puts back what was there. An erased
// entry is kept whole, and goes back without an allocation.
template <class Map, class Value>
void assign(Map& map, const typename Map::key_type& key, Value&& value) {
  if (const auto found = map.find(key); found != map.end()) {
    return replace(found->second, typename Map::mapped_type(std::forward<Value>(value)));
  }
  on_undo([&map, key] { map.erase(key); });
  map.emplace(key, std::forward<Value>(value));
}

template <class Map>
void erase(Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  if (found == map.end()) return;
  if (!recording()) {
    map.erase(found);
    return;
  }
  auto kept = std::make_shared<typename Map::node_type>();
  on_undo([&map, kept] { map.insert(std::move(*kept)); });
  *kept = map.extract(found);
}

// Runs the change, and undoes all that it did if memory runs out on the way. Any other error leaves
// what was done before it done, as a change that checks its arguments first does not mind. Inside
// another atomic change it is part of that one, which undoes it.
template <class Change>
decltype(auto) atomically(Change&& change) {
  if (recording()) return std::forward<Change>(change)();
  detail::begin();
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Change>>) {
      std::forward<Change>(change)();
      detail::commit();
    } else {
      decltype(auto) result = std::forward<Change>(change)();
      detail::commit();
      return result;
    }
  } catch (const std::bad_alloc&) {
    detail::roll_back();
    throw;
  } catch (...) {
    detail::commit();
    throw;
  }
}

// Runs the change and then `last`, a step that cannot be undone, such as an operation on a file:
// whatever can fail for memory is done before it. If either fails, whatever the error, all that the
// change did is undone, so the state never claims what the last step did not do. Inside another
// atomic change, only this one's part is undone for an error other than running out of memory.
template <class Change, class Last>
void ending_with(Change&& change, Last&& last) {
  atomically([&] {
    const std::size_t start = detail::depth();
    try {
      std::forward<Change>(change)();
      std::forward<Last>(last)();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      detail::roll_back_to(start);
      throw;
    }
  });
}

}  // namespace velkaro::Undo
