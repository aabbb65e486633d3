#include "common/lattice/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace velkaro {
namespace {

// What each node needs and offers, and the answers that follow from that alone.
struct Model {
  std::vector<std::pair<std::string, NodeId>> needs;
  std::vector<std::pair<std::string, NodeId>> offers;

  std::set<NodeId> needing(std::string_view offered) const {
    std::set<NodeId> found;
    for (const auto& [need, node] : needs) {
      if (offered.starts_with(need)) found.insert(node);
    }
    return found;
  }
  std::set<NodeId> offering(std::string_view needed) const {
    std::set<NodeId> found;
    for (const auto& [offer, node] : offers) {
      if (offer.starts_with(needed)) found.insert(node);
    }
    return found;
  }
};

std::set<NodeId> as_set(const NodeList& nodes) { return {nodes.begin(), nodes.end()}; }

// Every text of up to four letters of a three-letter alphabet, which is what the keys are made of.
std::vector<std::string> probes() {
  std::vector<std::string> all = {""};
  for (std::size_t start = 0; all.back().size() < 4; ++start) {
    for (const char letter : {'a', 'b', 'c'}) all.push_back(all[start] + letter);
  }
  return all;
}

// Each node's keys are filed from where they reached before the keys of another node were filed,
// which split the branches on their way and below them.
TEST(KeyIndex, FilesKeysFromWhereTheyReachedAsFromTheRoot) {
  std::mt19937 random(7);
  const auto key = [&] {
    std::string text(1 + random() % 5, 'a');
    for (char& c : text) c = static_cast<char>('a' + random() % 3);
    return text;
  };
  KeyIndex index;
  Model model;
  for (NodeId node = 1; node <= 200; node += 2) {
    std::vector<std::string> keys(1 + random() % 4);
    std::ranges::generate(keys, key);
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    NodeList ignored;
    std::vector<KeyIndex::Reach> reached;
    index.find_needing(views, ignored, &reached);

    const std::string other = key();
    index.add_offer(other, node + 1);
    model.offers.emplace_back(other, node + 1);
    const std::string need = key().substr(0, 1 + random() % 3);
    index.add_need(need, node + 1);
    model.needs.emplace_back(need, node + 1);

    index.add_offers(views, reached, node);
    for (const std::string& k : keys) model.offers.emplace_back(k, node);
  }

  for (const std::string& probe : probes()) {
    SCOPED_TRACE(probe);
    NodeList offering;
    index.find_offering(probe, offering);
    EXPECT_EQ(as_set(offering), model.offering(probe));
    NodeList needing;
    const std::string_view offered = probe;
    index.find_needing(std::span(&offered, 1), needing);
    EXPECT_EQ(as_set(needing), model.needing(probe));
  }
}

}  // namespace
}  // namespace velkaro
