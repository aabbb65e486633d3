// A vector whose elements never move: they sit in chunks of a fixed size.
//
// std::deque promises the same, but keeps a few hundred bytes in each chunk, so that reaching an
// element of a large one first misses the cache on the table of chunks.
#pragma once

#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace velkaro {

template <class T, std::size_t chunk_size = 1024>
class StableVector {
  static_assert(std::has_single_bit(chunk_size));

  template <bool constant>
  class Iterator {
    using Owner = std::conditional_t<constant, const StableVector, StableVector>;

   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(Owner* owner, std::size_t index) : owner_(owner), index_(index) {}

    auto& operator*() const { return (*owner_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) { return {owner_, index_++}; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    Owner* owner_ = nullptr;
    std::size_t index_ = 0;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  StableVector() = default;
  StableVector(StableVector&& other) noexcept
      : chunks_(std::exchange(other.chunks_, {})), size_(std::exchange(other.size_, 0)) {}
  StableVector(const StableVector&) = delete;
  StableVector& operator=(const StableVector&) = delete;
  ~StableVector() {
    while (size_ > 0) pop_back();
    for (T* chunk : chunks_) std::allocator<T>().deallocate(chunk, chunk_size);
  }

  T& operator[](std::size_t i) { return chunks_[i / chunk_size][i % chunk_size]; }
  const T& operator[](std::size_t i) const { return chunks_[i / chunk_size][i % chunk_size]; }
  std::size_t size() const { return size_; }

  // Takes the memory for one more element, so that emplacing it allocates nothing.
  void make_room() {
    if (size_ < chunks_.size() * chunk_size) return;
    if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 1);
    chunks_.push_back(std::allocator<T>().allocate(chunk_size));
  }

  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    make_room();
    T* slot = &chunks_[size_ / chunk_size][size_ % chunk_size];
    std::construct_at(slot, std::forward<Arguments>(arguments)...);
    ++size_;
    return *slot;
  }

  // The emptied chunk is kept for the next element.
  void pop_back() { std::destroy_at(&(*this)[--size_]); }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::vector<T*> chunks_;
  std::size_t size_ = 0;
};

}  // namespace velkaro
