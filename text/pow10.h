/*
 * The powers of ten that the writers and the reader share, and the
 * 64 x 64 -> 128-bit product that the writers peel digits and scale
 * with (mul_wide.h, the exact arithmetic's).
 */
#ifndef POW10_H
#define POW10_H

#include <stdint.h>

#include "mul_wide.h"

/* 10^k, exact, for k <= 19. */
constexpr uint64_t text_pow10_u64[20] = {
	1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
	1000000000, 10000000000, 100000000000, 1000000000000,
	10000000000000, 100000000000000, 1000000000000000,
	10000000000000000, 100000000000000000, 1000000000000000000,
	10000000000000000000u,
};

/* 10^k, exact, as doubles for k <= 22. */
extern const double text_pow10[23];

/*
 * 10^-k to 126 bits for -324 <= k <= 292, at [k + 324], as its high and
 * low words: floor(10^-k 2^(125 - e)) + 1, e = floor(log2 10^-k), for
 * the shortest writer (round_trip.cpp).  pow10_wide.cpp, made by
 * pow10_wide.py.
 */
extern const uint64_t text_pow10_wide[617][2];

#endif
