#include "cos_series.h"

/*
 * cos_N(x, n) = sum over j = 0 .. n+1 of (-1)^j x^(2j) / (2j)!,
 * the first two terms plus n more; n <= 0 gives 1 - x^2/2.
 * Each term is power(x, e) / factorial(e), with the wrapped factorial:
 * a negative one flips the term, and from e = 34 on it is 0, so the
 * term is +-inf, or NaN where the power is 0.  By e = 36 the sum is
 * always NaN, and NaN absorbs every later term, so the loop stops
 * there: the result is the same and e stays far from overflow.
 *
 * The terms go in pairs, one added and one subtracted, as two separate
 * statements.  A single "add ? s + t : s - t" lets a compiler rewrite it
 * as s + (add ? t : -t), which flips the sign of a NaN term and changes
 * the printed "-nan" to "nan".
 */
static double
term(double x, std::int32_t e)
{
	return power(x, e) / factorial(e);
}

double
cos_N(double x, std::int32_t n)
{
	double s = 1.0 - term(x, 2);

	for (std::int32_t i = 0, e = 4; i < n && s == s; i += 2, e += 4) {
		s += term(x, e);
		if (i + 1 < n)
			s -= term(x, e + 2);
	}
	return s;
}
