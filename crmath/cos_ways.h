/*
 * The two ways of cr_cos, for a double |x| >= 2^-27 given by its bits
 * b < 0x7ff0000000000000 (the sign bit clear):
 *   - cos_fast (cos_fast.h): h + l, with |h + l - cos x| <=
 *     cos_err_rel |h| + cos_err_abs; the proof is beside it;
 *   - cos_slow: cos x rounded to nearest, by a fixed-point evaluation
 *     to 2^-185 relative or better, in cos_slow.cpp.
 */
#ifndef COS_WAYS_H
#define COS_WAYS_H

#include <stdint.h>

struct cos_pair {
	double h, l;
};

double cos_slow(uint64_t b);

/* 2^k, exact, for -1074 <= k <= 1023; at compile time. */
constexpr double
cos_pow2(int k)
{
	return k > 0 ? 2 * cos_pow2(k - 1) : k < 0 ? cos_pow2(k + 1) / 2 : 1;
}

const double cos_err_rel = 1.5 * cos_pow2(-66);
const double cos_err_abs = cos_pow2(-82);

#endif
