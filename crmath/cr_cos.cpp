/*
 * cr_cos(x): the edges, then cos_fast's h + l and its bound e =
 * cos_err_rel |h| + cos_err_abs, rounded in two ways: when h + (l - e)
 * and h + (l + e) round to the same double, so does cos x, which lies
 * between them; else cos_slow.
 *
 * The test, after Ziv: let T = cos x, with |T - h - l| <= E, E the
 * bound that cos_fast proves.  e is computed within 2u of its value
 * (u = 2^-53), and RN(l - e) <= l - e + u (|l| + e) <= l - E <= T - h,
 * as the bound leaves room for u (|l| + e) + 2u e; likewise RN(l + e)
 * >= T - h.  Rounding to nearest is monotone, so RN(h + RN(l - e)) <=
 * RN(T) <= RN(h + RN(l + e)): when the ends agree, they are RN(T).
 *
 * |x| < 2^-27: cos x lies in (1 - x^2/2, 1], within 2^-55 of 1, and the
 * doubles nearest below 1 are 2^-53 apart: it rounds to 1.
 */
#include <stdint.h>
#include <string.h>

#include "cos_fast.h"
#include "cos_ways.h"
#include "cr_cos.h"

double
cr_cos(double x)
{
	const uint64_t sign = uint64_t{1} << 63, inf = 0x7ff0000000000000, quiet = uint64_t{1} << 51;
	const uint64_t tiny = static_cast<uint64_t>(1023 - 27) << 52;
	uint64_t b;

	memcpy(&b, &x, sizeof b);
	uint64_t a = b & ~sign;
	if (a >= inf) {
		b = a == inf ? inf | quiet : b | quiet;
		memcpy(&x, &b, sizeof x);
		return x;
	}
	if (a < tiny)
		return 1;
	cos_pair c = cos_fast(a);
	uint64_t hb;
	memcpy(&hb, &c.h, sizeof hb);
	hb &= ~sign;
	double ah;
	memcpy(&ah, &hb, sizeof ah);
	double e = cos_err_rel * ah + cos_err_abs;
	double lo = c.h + (c.l - e), hi = c.h + (c.l + e);
	if (lo == hi)
		return lo;
	return cos_slow(a);
}
