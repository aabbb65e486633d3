#include "source/record_matching.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace velkaro {
namespace {

// A record of either reading. Keys are numbered, so that they compare quickly.
struct Candidate {
  std::size_t key;
  Digest digest;
  std::optional<std::size_t> origin = {};  // once matched, its position in the earlier reading
  std::optional<std::size_t> anchor = {};  // the origin of the last match above it with its key
};
using Candidates = std::vector<Candidate>;

using KeyNumbers = std::unordered_map<std::string_view, std::size_t>;
constexpr std::size_t no_key = 0;

Candidates candidates_of(const std::vector<Fingerprint>& records, KeyNumbers& numbers) {
  Candidates candidates;
  candidates.reserve(records.size());
  for (const auto& [key, digest] : records) {
    candidates.push_back({numbers.try_emplace(key, numbers.size()).first->second, digest});
  }
  return candidates;
}

// The traits and positions of the candidates that have no match yet, sorted.
auto unmatched(const Candidates& candidates, auto trait_of) {
  std::vector<std::pair<decltype(trait_of(candidates[0])), std::size_t>> traits;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].origin) traits.emplace_back(trait_of(candidates[i]), i);
  }
  std::ranges::sort(traits);
  return traits;
}

// Matches the first with the first, and so on, among those that have the same trait.
void match_by(Candidates& before, Candidates& after, auto trait_of) {
  const auto earlier = unmatched(before, trait_of);
  auto next = earlier.begin();
  for (const auto& [trait, position] : unmatched(after, trait_of)) {
    while (next != earlier.end() && next->first < trait) ++next;
    if (next == earlier.end() || next->first != trait) continue;
    after[position].origin = before[next->second].origin = next->second;
    ++next;
  }
}

void set_anchors(Candidates& candidates, std::size_t key_count) {
  std::vector<std::optional<std::size_t>> last_match(key_count);
  for (Candidate& candidate : candidates) {
    candidate.anchor = last_match[candidate.key];
    if (candidate.origin) last_match[candidate.key] = candidate.origin;
  }
}

}  // namespace

std::vector<std::optional<std::size_t>> match_records(const std::vector<Fingerprint>& before,
                                                      const std::vector<Fingerprint>& after) {
  std::vector<std::optional<std::size_t>> origins(after.size());
  if (before.empty()) return origins;

  KeyNumbers numbers{{"", no_key}};
  Candidates earlier = candidates_of(before, numbers);
  Candidates later = candidates_of(after, numbers);

  match_by(earlier, later, [](const Candidate& c) { return std::pair(c.key, c.digest); });
  set_anchors(earlier, numbers.size());
  set_anchors(later, numbers.size());
  match_by(earlier, later, [](const Candidate& c) { return std::pair(c.key, c.anchor); });
  match_by(earlier, later, [](const Candidate& c) {
    return std::pair(c.key, c.key == no_key ? c.anchor : std::nullopt);
  });

  std::ranges::transform(later, origins.begin(), &Candidate::origin);
  return origins;
}

}  // namespace velkaro
