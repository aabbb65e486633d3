#include "common/lattice/key_index.h"

#include <algorithm>

namespace velkaro {
namespace {

std::size_t shared_length(std::string_view a, std::string_view b) {
  return std::ranges::mismatch(a, b).in1 - a.begin();
}

}  // namespace

KeyIndex::KeyIndex() {
  branches_.emplace_back();
  postings_.emplace_back();
}

// A walk down the tree waits for memory at every level. The walks for all the keys go down
// together, and each asks for what it reads next a step ahead, so that their waits overlap.
void KeyIndex::find_needing(std::span<const std::string_view> offered, NodeList& found,
                            std::vector<Reach>* reached) const {
  struct Walk {
    Index branch;
    std::string_view rest;  // of the key, past the labels above the branch
    Index entered;          // the last branch whose label the key went on as
    std::size_t key;        // in offered
  };
  std::vector<Walk> walks;
  walks.reserve(offered.size());
  for (std::size_t k = 0; k < offered.size(); ++k) walks.push_back({root, offered[k], root, k});
  if (reached != nullptr) reached->assign(offered.size(), {root, 0});
  const auto stop = [&](const Walk& walk) {
    if (reached != nullptr) {
      (*reached)[walk.key] = {walk.entered, offered[walk.key].size() - walk.rest.size()};
    }
    return false;
  };

  // Into the branch, if the key goes on as its label does.
  const auto enter = [&](Walk& walk) {
    const Branch& branch = branches_[walk.branch];
    const std::size_t shared = shared_length(branch.label, walk.rest);
    if (shared < branch.label.size()) return stop(walk);
    walk.rest.remove_prefix(shared);
    walk.entered = walk.branch;
    __builtin_prefetch(branch.children.data());
    __builtin_prefetch(&postings_[branch.needing]);
    return true;
  };
  // On to the child that the rest of the key leads to, if there is one.
  const auto descend = [&](Walk& walk) {
    collect(branches_[walk.branch].needing, found);
    walk.branch = child_for(walk.branch, walk.rest);
    __builtin_prefetch(&branches_[walk.branch]);
    return walk.branch != root || stop(walk);
  };
  const auto keep_if = [&](const auto& step) {
    std::size_t kept = 0;
    for (Walk& walk : walks) {
      if (step(walk)) walks[kept++] = walk;
    }
    walks.resize(kept);
  };
  while (!walks.empty()) {
    keep_if(enter);
    keep_if(descend);
  }
}

void KeyIndex::find_offering(std::string_view needed, NodeList& found) const {
  Index start = root;
  while (!needed.empty()) {
    start = child_for(start, needed);
    if (start == root) return;
    const std::size_t shared = shared_length(branches_[start].label, needed);
    if (shared < branches_[start].label.size() && shared < needed.size()) return;
    needed.remove_prefix(shared);
  }
  for (std::vector<Index> waiting = {start}; !waiting.empty();) {
    const Branch& branch = branches_[waiting.back()];
    waiting.pop_back();
    collect(branch.offering, found);
    for (const auto& [first_byte, child] : branch.children) waiting.push_back(child);
  }
}

KeyIndex::Index KeyIndex::child_for(Index parent, std::string_view key) const {
  if (key.empty()) return root;
  for (const auto& [first_byte, child] : branches_[parent].children) {
    if (first_byte == key.front()) return child;
  }
  return root;
}

void KeyIndex::add_offers(std::span<const std::string_view> keys, std::span<const Reach> reached,
                          NodeId node) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    post(branches_[insert(keys[k], k < reached.size() ? reached[k] : Reach{root, 0})].offering,
         node);
  }
}

KeyIndex::Index KeyIndex::insert(std::string_view key, Reach from) {
  Index branch = from.branch;
  key.remove_prefix(from.length);
  while (!key.empty()) {
    Index child = child_for(branch, key);
    if (child == root) return add_child(branch, {std::string(key)});
    const std::size_t shared = shared_length(branches_[child].label, key);
    if (shared < branches_[child].label.size()) child = split(branch, child, shared);
    key.remove_prefix(shared);
    branch = child;
  }
  return branch;
}

// Each step leaves a sound tree if it throws, as memory runs out: whatever it allocates comes
// first.
KeyIndex::Index KeyIndex::add_child(Index parent, Branch child) {
  const auto index = static_cast<Index>(branches_.size());
  branches_.make_room();
  branches_[parent].children.emplace_back(child.label.front(), index);
  branches_.emplace_back(std::move(child));
  return index;
}

// A new branch takes the start of the label, between the branch and its parent, so that the branch
// keeps all else and the text that leads to it. Returns the new branch.
KeyIndex::Index KeyIndex::split(Index parent, Index branch, std::size_t at) {
  Branch head{branches_[branch].label.substr(0, at)};
  head.children.reserve(1);
  branches_.make_room();

  const auto index = static_cast<Index>(branches_.size());
  std::string& label = branches_[branch].label;
  head.children.emplace_back(label[at], branch);
  label.erase(0, at);
  std::ranges::find(branches_[parent].children, branch, &std::pair<char, Index>::second)->second =
      index;
  branches_.emplace_back(std::move(head));
  return index;
}

void KeyIndex::post(Index& list, NodeId node) {
  postings_.emplace_back(node, list);
  list = static_cast<Index>(postings_.size() - 1);
}

void KeyIndex::collect(Index list, NodeList& found) const {
  for (; list != end_of_list; list = postings_[list].next) found.push_back(postings_[list].node);
}

}  // namespace velkaro
