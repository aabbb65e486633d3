#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/lattice/node.h"
#include "src/support/stable_vector.h"

namespace velkaro {

// Nodes by the keys that their features need and offer (see Logic::Default), in a radix tree.
//
// It only names candidates, which the caller goes on to test. So it may name a node twice, or one
// that is gone, and nothing ever has to be taken out of it.
class KeyIndex {
 public:
  KeyIndex();

  void add_need(std::string_view key, NodeId node) { post(branches_[insert(key)].needing, node); }
  void add_offer(std::string_view key, NodeId node) { post(branches_[insert(key)].offering, node); }

  // Appends the nodes whose need is a prefix of one of the keys.
  void find_needing(std::span<const std::string_view> offered, NodeList& found) const;

  // Appends the nodes that offer something starting with the key.
  void find_offering(std::string_view needed, NodeList& found) const;

 private:
  using Index = std::uint32_t;
  static constexpr Index root = 0;
  static constexpr Index end_of_list = 0;

  // One cache line, which holds a short label too.
  struct alignas(64) Branch {
    std::string label;
    Index needing = end_of_list;  // in postings_
    Index offering = end_of_list;
    std::vector<std::pair<char, Index>> children{};  // by the first byte of their labels
  };
  struct Posting {
    NodeId node;
    Index next;
  };

  // The child whose label starts as the key does, or root if there is none.
  Index child_for(Index parent, std::string_view key) const;
  Index insert(std::string_view key);
  Index add_child(Index parent, Branch child);
  void split(Index branch, std::size_t at);

  void post(Index& list, NodeId node);
  void collect(Index list, NodeList& found) const;

  // In chunks, so that growing never needs the old and the new storage at once, nor leaves half of
  // it unused.
  StableVector<Branch, 1024> branches_;
  StableVector<Posting, 8192> postings_;
};

}  // namespace velkaro
