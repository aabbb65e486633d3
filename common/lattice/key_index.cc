#include "common/lattice/key_index.h"

#include <algorithm>

namespace velkaro {

void KeyIndex::find_needing(std::string_view offered, NodeList& found) const {
  for (Index branch = root;;) {
    collect(branches_[branch].needing, found);
    branch = child_for(branch, offered);
    if (branch == root || !offered.starts_with(label(branch))) return;
    offered.remove_prefix(label(branch).size());
  }
}

void KeyIndex::find_offering(std::string_view needed, NodeList& found) const {
  Index start = root;
  while (!needed.empty()) {
    start = child_for(start, needed);
    const std::size_t shared = std::min(needed.size(), label(start).size());
    if (start == root || !label(start).starts_with(needed.substr(0, shared))) return;
    needed.remove_prefix(shared);
  }
  for (std::vector<Index> waiting = {start}; !waiting.empty();) {
    const Branch& branch = branches_[waiting.back()];
    waiting.pop_back();
    collect(branch.offering, found);
    for (const auto& [first_byte, child] : branch.children) waiting.push_back(child);
  }
}

std::string_view KeyIndex::label(Index branch) const {
  return {labels_.data() + branches_[branch].label_start, branches_[branch].label_size};
}

KeyIndex::Index KeyIndex::child_for(Index parent, std::string_view key) const {
  if (key.empty()) return root;
  for (const auto& [first_byte, child] : branches_[parent].children) {
    if (first_byte == key.front()) return child;
  }
  return root;
}

KeyIndex::Index KeyIndex::insert(std::string_view key) {
  Index branch = root;
  while (!key.empty()) {
    const Index child = child_for(branch, key);
    if (child == root) {
      const auto start = static_cast<Index>(labels_.size());
      labels_ += key;
      return add_child(branch, {start, static_cast<Index>(key.size())});
    }
    const std::string_view text = label(child);
    const auto shared = static_cast<Index>(std::ranges::mismatch(text, key).in1 - text.begin());
    if (shared < text.size()) split(child, shared);
    key.remove_prefix(shared);
    branch = child;
  }
  return branch;
}

KeyIndex::Index KeyIndex::add_child(Index parent, Branch child) {
  const auto index = static_cast<Index>(branches_.size());
  branches_[parent].children.emplace_back(labels_[child.label_start], index);
  branches_.push_back(std::move(child));
  return index;
}

// The branch keeps the start of its label, and hands all else down to a new child.
void KeyIndex::split(Index branch, Index at) {
  Branch tail = std::exchange(branches_[branch], {branches_[branch].label_start, at});
  tail.label_start += at;
  tail.label_size -= at;
  add_child(branch, std::move(tail));
}

void KeyIndex::post(Index& list, NodeId node) {
  postings_.push_back({node, list});
  list = static_cast<Index>(postings_.size() - 1);
}

void KeyIndex::collect(Index list, NodeList& found) const {
  for (; list != end_of_list; list = postings_[list].next) found.push_back(postings_[list].node);
}

}  // namespace velkaro
