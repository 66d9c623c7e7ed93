/*
 * A partial sum of the cosine series carried from term to term, so that
 * each further term costs a few operations instead of a fresh power and
 * factorial.  Internal to the series routines.
 *
 * The carried values round exactly as the term-by-term evaluation does:
 * x^(e+2) is the power chain for x^e followed by two more products by x,
 * and the denominators, e! mod 2^32 read as a signed 32-bit value, are a
 * fixed sequence, exact as doubles, which series_divisor holds.
 */
#ifndef SERIES_SUM_H
#define SERIES_SUM_H

#include <stddef.h>
#include <stdint.h>

struct series_sum {
	double x;
	double s;		/* the sum so far */
	double p;		/* x^e by the power chain */
	ptrdiff_t k;		/* e / 2, for the exponent e of the last term */
};

/*
 * series_divisor[k] is (2k)! mod 2^32 read as a signed 32-bit value,
 * the denominator of the term of degree 2k, exactly.  From 34! on, which
 * holds the factor 2 exactly 32 times, it is 0.  Callers stop at k = 18:
 * see series_add_term.
 */
enum { series_k_max = 18 };

constexpr double series_divisor[series_k_max + 1] = {
	1.0, 2.0, 24.0, 720.0, 40320.0, 3628800.0, 479001600.0,
	1278945280.0, 2004189184.0, -898433024.0, -2102132736.0, -522715136.0,
	-775946240.0, -1853882368.0, -1375731712.0, 1409286144.0,
	-2147483648.0, 0.0, 0.0,
};

/*
 * series_term_divisor[k] is (-1)^k series_divisor[k], the divisor that
 * gives the term of degree 2k its sign, so that each term is added.
 * x / -d is -(x / d) exactly, and s + -t is s - t, signed zeros and
 * infinities included; a NaN quotient is the NaN of its dividend, or
 * the default NaN, whatever the divisor's sign.  So the sums are the
 * same bits.  One add in place of a choice of add or subtract by the
 * term's parity: callgrind, 200000 cases of the trace benchmark batch,
 * 1,772 instructions a case against 1,799.
 */
constexpr double series_term_divisor[series_k_max + 1] = {
	1.0, -2.0, 24.0, -720.0, 40320.0, -3628800.0, 479001600.0,
	-1278945280.0, 2004189184.0, 898433024.0, -2102132736.0, 522715136.0,
	-775946240.0, 1853882368.0, -1375731712.0, -1409286144.0,
	-2147483648.0, -0.0, 0.0,
};

/* Whether series_term_divisor[k..] is series_divisor[k..] with the sign of (-1)^k. */
constexpr bool
term_divisors_hold(int k)
{
	return k > series_k_max ||
	    ((k % 2 == 0 ? series_divisor[k] : -series_divisor[k]) == series_term_divisor[k] &&
		term_divisors_hold(k + 1));
}

static_assert(term_divisors_hold(0), "the term divisors are the signed divisors");

/* The two-term value 1 - x^2/2!, that is cos_N(x, 0). */
inline series_sum
series_start(double x)
{
	series_sum z{x, 0.0, x * x, 1};
	z.s = 1.0 - z.p / 2.0;
	return z;
}

/*
 * The next term, x^e / series_term_divisor[e/2] with the wrapped e!, for
 * the caller to add: z's power and index move on, its sum does not.
 */
inline double
series_next_term(series_sum &z)
{
	z.k++;
	z.p = z.p * z.x * z.x;
	return z.p / series_term_divisor[z.k];
}

/*
 * Adds the next term to the sum; true while the sum is a number.  A NaN
 * term becomes the sum, which is what IEEE arithmetic gives for s + NaN;
 * it is written so that no compiler or processor may choose another
 * NaN.  s + t is NaN when t is, so that one test of the sum finds both.
 *
 * Callers stop once the sum is NaN, and so k never passes 18: x^e is
 * +0 to +inf, or NaN, for every even e, so the terms of degree 34 and
 * 36, over -0 and 0, are -inf and +inf, or NaN.  The first leaves -inf
 * or NaN (from +inf or NaN), and the second NaN.
 */
/*
 * The sum to keep where adding the term t gave the NaN s: t itself when
 * t is NaN, whichever NaN the add gave, else s.  The one NaN rule of the
 * sums, which series_add_term states.
 */
inline double
series_nan_sum(double s, double t)
{
	return t != t ? t : s;
}

inline bool
series_add_term(series_sum &z)
{
	double t = series_next_term(z);
	double s = z.s + t;
	z.s = s;
	if (__builtin_expect(s == s, 1))
		return true;
	z.s = series_nan_sum(s, t);
	return false;
}

#endif
