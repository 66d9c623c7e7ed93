/*
 * cos_fast(b): h + l close to cos x, for the double |x| >= 2^-27 whose
 * bits are b (finite, sign clear), with
 *	|h + l - cos x| <= cos_err_rel |h| + cos_err_abs = 1.5 2^-66 |h| + 2^-82.
 *
 * Reduction, exact in integers.  x = m 2^E, m < 2^53, E >= -79.  The
 * bits of 2/pi above weight 2^(1-E) give multiples of 4 in x 2/pi, so
 * with W the fraction of 2^(E-2) 2/pi (cos_window from bit E + 126),
 * frac(m W) = frac(x / (2 pi)).  W is taken to 192 bits and m W to its
 * top 128 fraction bits, each truncated: the fraction F = f1 2^-64 +
 * f0 2^-128 is at most 2^53 2^-192 + 2^-128 < 2^-127.99 below the
 * true one, modulo 1.  With N = 512 steps a turn, n = F N rounded and
 * w = F N - n in [-1/2, 1/2): x = 2 pi (j + (n + w) / N), j an integer.
 * w = wh + wl: wh rounded to a multiple of 2^-26 (26 bits, |wh| <= 1/2)
 * and |wl| <= 2^-27, of 53 bits, f0's last 40 bits dropped.  So w is
 * within 2^-79 + 2^-119 of the true w, and cos x within K 2^-78.99 <
 * 2^-85.3 of R = cos(a + K w), a = 2 pi n / N, K = 2 pi / N.  When
 * wh != 0, |wh| >= 2^-26 and |wl| <= |w|, |wh| <= 2 |w|.
 *
 * Evaluation, t = K w, |t| <= K/2 < 2^-7.34:
 *	R = U cos t - S sin t = U + U Pc - SK w - SK w Ps,
 * U = cos a, S = sin a, SK = S K, Pc = cos t - 1 = c2 w^2 + c4 w^4 +
 * c6 w^6 to (K/2)^8/8! < 2^-74.08, Ps = sin t / t - 1 = s2 w^2 + ...
 * to (K/2)^8/9! < 2^-77.2 (alternating series), |Pc| < 2^-15.69,
 * |Ps| < 2^-17.28.  From the table, uh + ul = U to 2^-106 and
 * k1 + k2 = SK to 2^-80, k1 of 27 bits.  U and SK bound R:
 * when U != 0, |cot a| >= tan(2 pi / N) > 2 K/2, so |SK w| <= |U| / 2
 * and |R| >= |U| (1 - 2^-15) - |U| / 2: |U| <= 2.0002 |R|; when U = 0,
 * |R| = |SK w (1 + Ps)|; so |SK w| <= 1.0001 |R| in both.  Each
 * rounding is at most u = 2^-53 relative.
 *   - a1 = k1 wh is exact (27 + 26 bits), and h0 + l0 = uh - a1 too
 *     (Fast2Sum: |uh| > |a1|, or uh = 0); p = wh^2 is exact (52 bits).
 *   - U c2 w^2 = uh (c2 p) + ul (c2 p) + U c2 d + ..., d = w^2 - p =
 *     wl (2 wh + wl), |d| <= 2^-27 (1 + 2^-27): tb = uh (c2 p) in two
 *     roundings, within 2u |U| 2^-15.69 = 2^-67.69 |U|.  The rest, rc,
 *     c2l p + c2 d + c4 q^2 + c6 q^3 with q = p + d rounded (q within
 *     u q + 2^-78 of w^2), is below 2^-33.9 and within 2^-83 |U| (its
 *     roundings, 5u of c4 w^4 < 2^-33.97 at most), as uh rc is.
 *   - The sin term: lin = k1 wl + k2 wf (wf = wh + wl rounded) is
 *     SK w - a1 within 2^-80 |SK w| (the table) and 3u 1.5 2^-27 K <
 *     2^-84.2 (its roundings): |lin| <= (1 + 2^-26) |SK w| and
 *     1.5 2^-27 K < 2^-32.76.  vw = a1 + lin rounded, and ps, the
 *     polynomial of Ps in q: s2's rounding, q's, the sum and the
 *     product, 4.01u of |Ps|; vw and vw ps, 2u more: vw ps is within
 *     6.01u 2^-17.28 < 2^-67.69 of SK w Ps, |vw ps| < 2^-17.27 |SK w|.
 *   - h + l = h0 + tb, exact (Fast2Sum: |tb| < 2^-15.6 |U| <= |h0|, or
 *     U = 0 = tb); l gets the small terms, the largest last: l0 + ul +
 *     ul cp - lin + uh rc, each partial sum below 2^-32.7, 4 roundings,
 *     2^-83.8; then - vw ps and + l: 2 roundings of 2^-17.27 |SK w|,
 *     2^-69.3 |R|.
 * In all, |h + l - cos x| <= 2.0002 (2^-67.69 + 2^-74.08 + 2^-83) |R|
 * + 1.0001 (2^-67.69 + 2^-77.2 + 2^-80) |R| + 2^-69.3 |R| + 2^-85.3 +
 * 2^-84.2 + 2^-83.8 < 2^-65.88 |R| + 2^-82.9.  As |l| <= 2^-17.2 |R| +
 * u |h| + 2^-32.76, |R| <= (1 + 2^-16) |h| + 2^-32.7, whence the bound,
 * with room for cr_cos's rounding test (u |l| and e's two roundings).
 */
#ifndef COS_FAST_H
#define COS_FAST_H

#include <stdint.h>

#include "cos_tables.h"
#include "cos_ways.h"
#include "mul_wide.h"

/* The signed value of v - 2^k, v < 2^63, k <= 62. */
inline int64_t
cos_less(uint64_t v, int k)
{
	return static_cast<int64_t>(v) - static_cast<int64_t>(uint64_t{1} << k);
}

inline cos_pair
cos_fast(uint64_t b)
{
	const uint64_t m = (b & 0xfffffffffffff) | uint64_t{1} << 52;
	const unsigned e = static_cast<unsigned>(b >> 52);

	/* W from bit E + 126 = e - 949 on, ready made below 2^31. */
	uint64_t w0, w1, w2;
	if (e < 1054) {
		const uint64_t *w = cos_small_windows[e - 996];
		w0 = w[0], w1 = w[1], w2 = w[2];
	} else {
		const uint64_t *t = cos_two_over_pi + ((e - 949) >> 6);
		const unsigned s = (e - 949) & 63;
		w0 = cos_join(t[0], t[1], s), w1 = cos_join(t[1], t[2], s), w2 = cos_join(t[2], t[3], s);
	}

	/* F = frac(m W) to 128 bits: f1 2^-64 + f0 2^-128. */
	uint64_t lo1, lo2;
	uint64_t hi1 = mul_wide(m, w1, &lo1);
	uint64_t hi2 = mul_wide(m, w2, &lo2);
	uint64_t f0 = lo1 + hi2;
	uint64_t f1 = m * w0 + hi1 + (f0 < lo1);

	/* n = F N rounded; w = F N - n = wh + wl, wh to a multiple of 2^-26. */
	uint64_t g = f1 + (uint64_t{1} << 54);
	unsigned n = static_cast<unsigned>(g >> 55);
	uint64_t low = (g + (uint64_t{1} << 28)) & 0x1fffffff;
	int64_t wr = cos_less(g & 0x7fffffffffffff, 54);
	double wh = static_cast<double>(wr - cos_less(low, 28)) * cos_pow2(-55);
	double wl = static_cast<double>(cos_less(low << 24 | f0 >> 40, 52)) * cos_pow2(-79);

	const cos_step &c = cos_steps[n];
	double uh = c.hi, ul = c.lo, k1 = c.k1, k2 = c.k2;

	double a1 = k1 * wh;
	double h0 = uh - a1, l0 = (uh - h0) - a1;
	double p = wh * wh, wf = wh + wl;
	double d = wl * (wh + wf), q = p + d;
	double cp = cos_c2[0] * p, tb = uh * cp;
	double rc = cos_c2[1] * p + cos_c2[0] * d + q * q * (cos_c4 + q * cos_c6);
	double ps = q * (cos_s2 + q * (cos_s4 + q * cos_s6));
	double lin = k1 * wl + k2 * wf, vw = a1 + lin;

	double h = h0 + tb, l = tb - (h - h0);
	double small = l0 + ul + ul * cp - lin + uh * rc;
	l += small - vw * ps;
	return cos_pair{h, l};
}

#endif
