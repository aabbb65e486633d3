#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "common/contract/kind.h"

namespace velkaro {

// Keeps shared instances shared through one save or one load. An instance is written in full where
// it first occurs, and after that as its position among the instances.
template <class Instance>
class SharedInstances {
 public:
  explicit SharedInstances(const Kind<Instance>& kind) : kind_(kind) {}

  // The instance may be null.
  void save(Writer& out, const std::shared_ptr<Instance>& instance) {
    const auto [entry, is_new] = positions_.try_emplace(instance.get(), positions_.size());
    out.put(entry->second);
    if (is_new) kind_.save(out, *instance);
  }

  std::shared_ptr<Instance> load(Reader& in) {
    const std::size_t position = in.get_index(loaded_.size() + 1);
    if (position == loaded_.size()) loaded_.push_back(kind_.load(in));
    return loaded_[position];
  }

 private:
  const Kind<Instance>& kind_;
  std::unordered_map<const Instance*, std::size_t> positions_ = {{nullptr, 0}};
  std::vector<std::shared_ptr<Instance>> loaded_ = {nullptr};
};

}  // namespace velkaro
