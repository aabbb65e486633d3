// Exact binomial and hypergeometric computations.
#pragma once

#include <gmpxx.h>

namespace velkaro::Common {

// A number of items, some of which are marked.
struct Draw {
  int marked;
  int total;
};

// The number of ways to choose k of n; 0 when k is negative or above n. Memoised without a lock.
mpq_class comb(int k, int n);

// The probability that sample.total items, taken from the population without replacement, hold
// exactly sample.marked marked ones. It is 0 for a sample larger than the population.
mpq_class chance_eq_num(Draw population, Draw sample);
double chance_eq(Draw population, Draw sample);

// The sum of those probabilities over all samples with at least as many marked items as this one,
// and at most as many unmarked ones.
mpq_class chance_ge_num(Draw population, Draw sample);
double chance_ge(Draw population, Draw sample);

}  // namespace velkaro::Common
