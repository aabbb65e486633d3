// General-purpose functions on lists, streams and files.
#pragma once

#include <algorithm>
#include <istream>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/platform/error.h"

namespace velkaro::Common {

// The present results of f, in order.
template <class List, class F>
auto mapfilter(F f, const List& list) {
  std::vector<typename std::invoke_result_t<F, typename List::value_type>::value_type> results;
  for (const auto& element : list) {
    if (auto result = f(element)) results.push_back(std::move(*result));
  }
  return results;
}

// The present values, in order.
template <class T>
std::vector<T> filter(const std::vector<std::optional<T>>& list) {
  return mapfilter([](const std::optional<T>& value) { return value; }, list);
}

// The first present result of f. Throws NotFound if there is none.
template <class List, class F>
auto mapfind(F f, const List& list) {
  for (const auto& element : list) {
    if (auto result = f(element)) return *result;
  }
  throw NotFound("Common.mapfind: no element gives a value");
}

// Applies f to x, then to its result and so on, until it has none; returns the last value.
template <class T, class F>
T fold_while(F f, T x) {
  while (std::optional<T> next = f(std::as_const(x))) x = std::move(*next);
  return x;
}

// e = f(i, e) for i from a up to b, both included.
template <class T, class F>
T fold_for(F f, int a, int b, T e) {
  for (long i = a; i <= b; ++i) e = f(static_cast<int>(i), std::move(e));
  return e;
}

// e = f(i, e) for i from a down to b, both included.
template <class T, class F>
T fold_for_down(F f, int a, int b, T e) {
  for (long i = a; i >= b; --i) e = f(static_cast<int>(i), std::move(e));
  return e;
}

// e = f(e, line) for every line, without its line end.
template <class T, class F>
T fold_in_channel(F f, T e, std::istream& channel) {
  for (std::string line; std::getline(channel, line);) e = f(std::move(e), line);
  return e;
}

// e = f(x, y, e) for every x and every y after it, from the last pair to the first.
template <class T, class Element, class F>
T fold_pair(F f, const std::vector<Element>& list, T e) {
  for (std::size_t i = list.size(); i-- > 0;) {
    for (std::size_t j = list.size() - 1; j > i; --j) e = f(list[i], list[j], std::move(e));
  }
  return e;
}

// Puts x in front of the first y for which before(x, y) holds, or at the end.
template <class T, class Before>
std::vector<T> insert(Before before, T x, std::vector<T> sorted) {
  const auto place = std::ranges::find_if(sorted, [&](const T& y) { return before(x, y); });
  sorted.insert(place, std::move(x));
  return sorted;
}

bool toss_coin();

// A light shuffle: from the last to the first, each element goes to one end or the other.
template <class T>
std::vector<T> scramble(const std::vector<T>& list) {
  std::vector<T> front;
  std::vector<T> back;
  for (const T& element : list) (toss_coin() ? front : back).push_back(element);
  front.insert(front.end(), back.rbegin(), back.rend());
  return front;
}

template <class T>
std::vector<T> scrambles(std::vector<T> list, int times) {
  for (int i = 0; i < times; ++i) list = scramble(list);
  return list;
}

// A stream is a function that gives its next element, or nothing at its end. This one gives f of
// each element of another, which it reads only as far as it is read itself.
template <class Stream, class F>
auto stream_map(F f, Stream stream) {
  return [f = std::move(f), stream = std::move(stream)]() mutable {
    auto next = stream();
    return next ? std::optional(f(std::move(*next))) : std::nullopt;
  };
}

// Copies a file byte for byte. Copying a file onto itself leaves it as it is.
void file_copy(const std::string& source, const std::string& target);

// The lines of a text file (ending in LF or CRLF), joined with nothing between them. It is read as
// a regular file, so that a pipe or a device is a NotRegularFile rather than a wait.
std::string string_of_file(const std::string& path);

}  // namespace velkaro::Common
