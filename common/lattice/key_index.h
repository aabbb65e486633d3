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
//
// A branch never changes the text that leads to it from the root, so a place found for a key stays
// a sound start for filing that key for as long as the index lives.
class KeyIndex {
  using Index = std::uint32_t;

 public:
  // How far a key goes down the tree: the deepest branch that its start leads to, and the length of
  // that start.
  struct Reach {
    Index branch;
    std::size_t length;
  };

  KeyIndex();

  void add_need(std::string_view key, NodeId node) { post(branches_[insert(key)].needing, node); }
  void add_offer(std::string_view key, NodeId node) { post(branches_[insert(key)].offering, node); }
  // The same for each key from where find_needing saw it reach, which saves walking down again.
  void add_offers(std::span<const std::string_view> keys, std::span<const Reach> reached,
                  NodeId node);

  // Appends the nodes whose need is a prefix of one of the keys. If reached is given, it is left
  // with the reach of each key, in the order of the keys.
  void find_needing(std::span<const std::string_view> offered, NodeList& found,
                    std::vector<Reach>* reached = nullptr) const;

  // Appends the nodes that offer something starting with the key.
  void find_offering(std::string_view needed, NodeList& found) const;

 private:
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
  Index insert(std::string_view key, Reach from = {root, 0});
  Index add_child(Index parent, Branch child);
  Index split(Index parent, Index branch, std::size_t at);

  void post(Index& list, NodeId node);
  void collect(Index list, NodeList& found) const;

  // In chunks, so that growing never needs the old and the new storage at once, nor leaves half of
  // it unused.
  StableVector<Branch, 1024> branches_;
  StableVector<Posting, 8192> postings_;
};

}  // namespace velkaro
