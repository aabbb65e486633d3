#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "common/lattice/node.h"

namespace velkaro {

// An integer for each node, 0 at first, for the time of one traversal.
//
// Most traversals touch a few dozen nodes out of a million, so the array is borrowed and never
// cleared: an entry counts only if it carries the stamp of this loan.
class Marks {
  struct Entry {
    std::uint32_t stamp = 0;
    int value = 0;
  };
  struct Array {
    std::uint32_t stamp = 0;
    std::vector<Entry> entries;
  };

 public:
  using Pool = std::vector<Array>;

  Marks(Pool& pool, std::size_t size) : pool_(pool) {
    if (!pool.empty()) {
      array_ = std::move(pool.back());
      pool.pop_back();
    }
    if (array_.stamp == std::numeric_limits<std::uint32_t>::max()) array_ = {};
    ++array_.stamp;
    array_.entries.resize(size);
  }
  Marks(const Marks&) = delete;
  Marks& operator=(const Marks&) = delete;
  // Short of memory, the array is dropped rather than kept.
  ~Marks() {
    try {
      pool_.push_back(std::move(array_));
    } catch (const std::bad_alloc&) {
      array_.entries = {};
    }
  }

  int& operator[](NodeId id) {
    Entry& entry = array_.entries[id];
    if (entry.stamp != array_.stamp) entry = {array_.stamp, 0};
    return entry.value;
  }

  // True the first time it is asked about a node.
  bool first_visit(NodeId id) { return (*this)[id]++ == 0; }

 private:
  Pool& pool_;
  Array array_;
};

}  // namespace velkaro
