/*
 * Counts combinations exactly as rationals and builds the probabilities from them, turning a
 * result into a double only at the end, so no rounding builds up in the sums.
 */
#include "src/support/combinatorics.h"

#include <algorithm>
#include <map>
#include <utility>

#include "src/support/profile.h"

namespace velkaro::Common {

mpq_class comb(int k, int n) {
  if (k < 0 || k > n) return 0;
  static std::map<std::pair<int, int>, mpq_class> memo;
  // Choosing k or n - k gives the same count, so comb(8, 10) reuses the entry of comb(2, 10).
  const auto [entry, is_new] = memo.try_emplace({std::min(k, n - k), n});
  if (is_new) mpz_bin_uiui(entry->second.get_num_mpz_t(), n, k);
  return entry->second;
}

mpq_class chance_eq_num(Draw population, Draw sample) {
  const mpq_class samples = comb(sample.total, population.total);
  // An impossible sample size would otherwise divide by zero.
  if (samples == 0) return 0;
  return comb(sample.marked, population.marked) *
         comb(sample.total - sample.marked, population.total - population.marked) / samples;
}

double chance_eq(Draw population, Draw sample) {
  return prof<"chance_eq">([&] { return chance_eq_num(population, sample).get_d(); });
}

mpq_class chance_ge_num(Draw population, Draw sample) {
  mpq_class sum = 0;
  for (int marked = sample.marked; marked <= population.marked; ++marked) {
    for (int unmarked = 0; unmarked <= sample.total - sample.marked; ++unmarked) {
      // Sample sizes vary here, so the sum can exceed 1: population {1, 1} with sample {0, 0}
      // gives 2.
      sum += chance_eq_num(population, {marked, marked + unmarked});
    }
  }
  return sum;
}

double chance_ge(Draw population, Draw sample) {
  return prof<"chance_ge">([&] { return chance_ge_num(population, sample).get_d(); });
}

}  // namespace velkaro::Common
