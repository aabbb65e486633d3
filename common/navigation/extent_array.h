#pragma once

#include <vector>

#include "common/lattice/lattice.h"

namespace velkaro {

// A set of objects with its size.
struct Support {
  int count;
  Ext objects;
};

// A set of objects laid out for being intersected with many others: membership is one lookup.
class ExtentArray {
 public:
  static ExtentArray ar_ext_l_from_ext(const Lattice& lattice, Ext objects);

  int count() const { return count_; }
  const Ext& objects() const { return objects_; }

  // When the set holds every object of the context, any identifier counts as a member.
  bool mem_ar_ext(ObjectId o) const {
    return all_ || (static_cast<std::size_t>(o) < members_.size() && members_[o]);
  }

  // The objects of e that are members, and those that are not.
  Support inter_ar_ext(const Ext& e) const;
  Support subtract_ar_ext(const Ext& e) const;

 private:
  Ext objects_;
  int count_ = 0;
  bool all_ = false;
  std::vector<bool> members_;
};

}  // namespace velkaro
