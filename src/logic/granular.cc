/*
 * Treats a formula as a path of numbers from coarse to fine, where a shorter path covers the
 * longer ones that begin with it; entailment, features, simplification and index keys all rest on
 * this.
 */
#include "src/logic/granular.h"

#include <numeric>

namespace velkaro {

// Only the size shrinks; the dropped number stays in the array, where parts() hides it. Both
// callers here pass at least two parts.
Granules Granules::coarser() const {
  Granules result = *this;
  --result.size_;
  return result;
}

std::strong_ordering Granules::operator<=>(const Granules& other) const {
  const auto a = parts();
  const auto b = other.parts();
  return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}

bool Granular::entails(const Formula& x, const Formula& y) {
  return x.parts().size() >= y.parts().size() && compare(x, y) == 0;
}

Logic::Flagged<Granules> Granular::features(const Formula& x) {
  Logic::Flagged<Formula> chain = {{true, x}};
  while (chain.size() < x.parts().size()) chain.emplace_back(true, chain.back().second.coarser());
  return chain;
}

Logic::Sequence<Granules> Granular::simpl(const Formula& x) {
  if (x.parts().size() == 1) return Default::simpl(x);
  return Logic::sequence_of<Formula>({x.coarser()});
}

// Gives 0 when one is a prefix of the other, whereas operator<=> puts 2005 before jan 2005.
int Granular::compare(const Formula& x, const Formula& y) {
  const auto xs = x.parts();
  const auto ys = y.parts();
  const auto [a, b] = std::ranges::mismatch(xs, ys);
  if (a == xs.end() || b == ys.end()) return 0;
  return *a < *b ? -1 : 1;
}

std::size_t Granular::hash(const Formula& x) {
  return std::accumulate(x.parts().begin(), x.parts().end(), std::size_t{0}, Logic::mix);
}

// A key only has to narrow the search, so the lowest byte of each part will do.
void Granular::need(const Formula& x, std::string& key) {
  // 2005 and 1749 share the byte 213, so equal keys do not prove entailment.
  for (const std::int64_t part : x.parts()) key += static_cast<char>(part);
}

}  // namespace velkaro
