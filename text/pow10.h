/*
 * The powers of ten that the writers and the reader share, and the
 * 64 x 64 -> 128-bit product that the writers peel digits and scale
 * with.
 */
#ifndef POW10_H
#define POW10_H

#include <stdint.h>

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

/* The high word of the 128-bit product a b; its low word into *lo. */
inline uint64_t
mul_wide(uint64_t a, uint64_t b, uint64_t *lo)
{
#if defined(__SIZEOF_INT128__)
	__extension__ typedef unsigned __int128 wide;
	wide t = static_cast<wide>(a) * b;

	*lo = static_cast<uint64_t>(t);
	return static_cast<uint64_t>(t >> 64);
#else
	/* By 32-bit halves: a b = a1 b1 2^64 + (a1 b0 + a0 b1) 2^32 + a0 b0. */
	uint64_t a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
	uint64_t p01 = a0 * b1, p10 = a1 * b0;
	uint64_t mid = (a0 * b0 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);

	*lo = a * b;
	return a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

#endif
