/*
 * The 64 x 64 -> 128-bit product, in the same bits on every build: with
 * the compiler's 128-bit integers where it has them, by 32-bit halves
 * where it does not (32-bit x86).  The cosine's reduction and the text
 * of numbers both take it.
 */
#ifndef MUL_WIDE_H
#define MUL_WIDE_H

#include <stdint.h>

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
