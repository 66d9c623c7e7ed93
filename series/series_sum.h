/*
 * A partial sum of the cosine series carried from term to term, so that
 * each further term costs a few operations instead of a fresh power and
 * factorial.  Internal to the series routines.
 *
 * The carried values round exactly as the term-by-term evaluation does:
 * x^(e+2) is the power chain for x^e followed by two more products by x,
 * and (e+2)! mod 2^32 is e! mod 2^32 times (e+1)(e+2), since products
 * modulo 2^32 commute.
 */
#ifndef SERIES_SUM_H
#define SERIES_SUM_H

#include <stdint.h>

struct series_sum {
	double x;
	double s;		/* the sum so far */
	double p;		/* x^e by the power chain */
	uint32_t f;	/* e! mod 2^32 */
	int32_t e;		/* the exponent of the last term */
};

/* The two-term value 1 - x^2/2!, that is cos_N(x, 0). */
inline series_sum
series_start(double x)
{
	series_sum z{x, 0.0, x * x, 2, 2};
	z.s = 1.0 - z.p / 2.0;
	return z;
}

/*
 * Adds the next term, (-1)^(e/2) x^e / e! with the wrapped e!, to the
 * sum.  A NaN term becomes the sum, which is what IEEE arithmetic gives
 * for s +- NaN; it is written so because a compiler may turn s - t into
 * s + (-t), which flips the sign of a NaN and prints "nan" for "-nan".
 * Callers stop once the sum is NaN, which bounds e (see cos_N).
 */
inline void
series_add_term(series_sum &z)
{
	z.e += 2;
	z.p = z.p * z.x * z.x;
	z.f *= static_cast<uint32_t>(z.e - 1) * static_cast<uint32_t>(z.e);
	double t = z.p / static_cast<double>(static_cast<int32_t>(z.f));
	if (t != t)
		z.s = t;
	else if (z.e % 4 == 0)
		z.s += t;
	else
		z.s -= t;
}

#endif
