/*
 * cos_slow(b): cos x rounded to nearest, for the double |x| >= 2^-27
 * whose bits are b (finite, sign clear), in fixed point: numbers of
 * one integer limb and L fraction limbs of 32 bits, a unit of 2^-32L
 * (an ulp here), each product and quotient truncated.  L = 8 first,
 * then 16 and 32 while the rounding is not decided.
 *
 * Reduction: as in cos_fast, frac(m W) = frac(x / (2 pi)) for the
 * window W of 2/pi from bit E + 126, here of L + 2 limbs: the fraction
 * F of m W is at most m 2^-32(L+2) < 2^-(32L + 11) below the true one.
 * 4F = q + f, q = 4F rounded mod 4, |f| <= 1/2: x = (pi/2)(4j + q + f),
 * and with r = |f| pi/2 = g pi/4, g = 2|f| <= 1 truncated to L limbs,
 * within 8 2^-(32L+11) + 1 ulp: cos x = cos r, -sgn(f) sin r, -cos r,
 * sgn(f) sin r for q = 0, 1, 2, 3.  r = g (pi/4) truncated, pi/4 from
 * L limbs, truncated: |r - true r| <= 1.01 pi/4 + 1 + 1 < 3 ulp.
 * The bits of 2/pi read are those of weight 2^(1-E) to 2^-(E - 2 +
 * 32(L + 2)): the ones above only add multiples of 4, and the ones below
 * less than 2^-(32L + 11) turns.  At the largest E = 971 that is 2/pi
 * to bit 1289 for L = 8 (cos_fast: to bit 1161) and 2057 for L = 32;
 * cos_two_over_pi holds 2176.
 *
 * Series: cos r = sum (-1)^k t_k, t_0 = 1, t_k = t_(k-1) s / ((2k-1)
 * 2k), s = r^2; sin r likewise from t_0 = r, over (2k (2k+1)).  s is
 * r^2 of the computed r truncated (1 ulp); each computed T_k is
 * T_(k-1) s truncated, over its divisor d_k >= 2, truncated: its error
 * e_k <= (s e_(k-1) + t_(k-1) 1) / d_k + 1/d_k + 1 <= 2 by induction
 * (s < 0.62, t <= 1), the sum of the T_k exact.  T_k falls strictly
 * (s < 1 < d_k) until 0, where the true t_k <= 2 ulp bounds the rest,
 * the series alternating and its terms falling.  There are at most
 * 100 terms (0.79^(2k) / (2k)! < 2^-1024 from 2k = 176), so the sum is
 * within 2 100 + 2 + 3 < 2^8 ulp of cos r or sin r: this way asks for
 * 2^9 on either side.
 *
 * Rounding: the value v lies within delta = 2^9 ulp of the true |cos x|;
 * v - delta and v + delta are rounded to nearest; when both give the
 * same double, so does every value between them, the true one among
 * them (rounding to nearest is monotone).  Every double but the
 * smallest has |x - k pi/2| >= 2^-61 (the doubles nearest a multiple
 * of pi/2, tests/unit/cos_near_table.h, come no nearer than 2^-60.9),
 * so |cos x| >= 2^-62, and for L = 8, delta is 2^-247, below 2^-185
 * |cos x|: the hardest doubles to round for cos are known to need
 * about 2^-(53 + 66).  Past L = 32, unreachable, the value is returned
 * rounded.
 */
#include <stdint.h>
#include <string.h>

#include "cos_tables.h"
#include "cos_ways.h"

namespace {

const int most = 32;

/* A fx-point number: a[0] the integer limb, a[1..L] the fraction. */
struct fx {
	uint32_t a[most + 1];
};

/* r = a b, truncated to L fraction limbs; a b < 2^32. */
void
fx_mul(fx *r, const fx &a, const fx &b, int L)
{
	uint64_t acc[2 * most + 2] = {};

	for (int i = 0; i <= L; i++)
		for (int j = 0; j <= L; j++) {
			uint64_t t = static_cast<uint64_t>(a.a[i]) * b.a[j];
			acc[i + j + 1] += t & 0xffffffff;
			acc[i + j] += t >> 32;
		}
	/* acc[k] weighs 2^-32(k-1); carries run up from the last. */
	uint64_t carry = 0;
	for (int k = 2 * L + 1; k >= 1; k--) {
		uint64_t t = acc[k] + carry;
		if (k <= L + 1)
			r->a[k - 1] = static_cast<uint32_t>(t);
		carry = t >> 32;
	}
}

/* a /= d, truncated, 0 < d < 2^31. */
void
fx_div(fx *a, uint32_t d, int L)
{
	uint64_t rest = 0;

	for (int i = 0; i <= L; i++) {
		uint64_t t = rest << 32 | a->a[i];
		a->a[i] = static_cast<uint32_t>(t / d);
		rest = t % d;
	}
}

/* a += b (sign > 0) or a -= b; no wrap. */
void
fx_add(fx *a, const fx &b, int sign, int L)
{
	uint64_t c = sign > 0 ? 0 : 1;

	for (int i = L; i >= 0; i--) {
		uint64_t t = static_cast<uint64_t>(a->a[i]) + (sign > 0 ? b.a[i] : ~b.a[i]) + c;
		a->a[i] = static_cast<uint32_t>(t);
		c = t >> 32;
	}
}

bool
fx_zero(const fx &a, int L)
{
	for (int i = 0; i <= L; i++)
		if (a.a[i] != 0)
			return false;
	return true;
}

/* v > 0, below 2^32, rounded to nearest, ties to even: a normal double. */
uint64_t
fx_nearest(const fx &v, int L)
{
	int i = 0;
	while (v.a[i] == 0)
		i++;
	int top = 31;
	while (!(v.a[i] >> top & 1))
		top--;
	/* The leading bit has weight 2^e; take 53 bits and the next. */
	int e = 32 * (1 - i) - 32 + top;
	uint64_t m = 0;
	int bit = 32 * i + (31 - top);	/* index of the leading bit, from the top of a[0] */
	for (int k = 0; k < 54; k++, bit++) {
		int j = bit >> 5;
		m = m << 1 | (j <= L ? v.a[j] >> (31 - (bit & 31)) & 1 : 0);
	}
	bool half = m & 1, rest = false;
	m >>= 1;
	for (; (bit >> 5) <= L; bit++)
		rest = rest || (v.a[bit >> 5] >> (31 - (bit & 31)) & 1);
	if (half && (rest || (m & 1)))
		m++;
	return (static_cast<uint64_t>(1022 + e) << 52) + m;
}

/* The 32 bits of cos_two_over_pi from bit i on. */
uint32_t
window_limb(unsigned i)
{
	return static_cast<uint32_t>(cos_window(i) >> 32);
}

/*
 * |cos x| rounded to nearest from L limbs into *out, and whether that is
 * sure; *negative gets the sign of cos x.
 */
bool
slow_try(uint64_t b, int L, uint64_t *out, bool *negative)
{
	const uint64_t m = (b & 0xfffffffffffff) | uint64_t{1} << 52;
	const unsigned i0 = static_cast<unsigned>(b >> 52) - 949;

	/* F: the low L + 2 limbs of m W, F[0] the most significant. */
	uint32_t F[most + 2] = {};
	uint64_t c0 = 0, c1 = 0;
	for (int j = L + 1; j >= 0; j--) {
		uint64_t w = window_limb(i0 + 32 * static_cast<unsigned>(j));
		uint64_t t0 = (m & 0xffffffff) * w + c0;
		uint64_t t1 = (m >> 32) * w + c1 + (t0 >> 32);
		F[j] = static_cast<uint32_t>(t0);
		c0 = t1 & 0xffffffff;
		c1 = t1 >> 32;
	}
	/* 4F = q + f; g = 2|f| = frac(8F), or 1 - frac(8F) when f < 0. */
	unsigned q = F[0] >> 30;
	bool below = F[0] >> 29 & 1;
	fx g = {};
	for (int j = 0; j < L; j++)
		g.a[j + 1] = F[j] << 3 | F[j + 1] >> 29;
	if (below) {
		q = (q + 1) & 3;
		fx one = {};
		one.a[0] = 1;
		fx_add(&one, g, -1, L);
		g = one;
	}
	fx pq = {}, r, s;
	for (int j = 0; j < L; j++)
		pq.a[j + 1] = static_cast<uint32_t>(cos_pi_quarter[j >> 1] >> (j & 1 ? 0 : 32));
	fx_mul(&r, g, pq, L);
	fx_mul(&s, r, r, L);

	/* The series of cos r (q even) or sin r. */
	fx t = {}, sum = {};
	if (q & 1)
		t = r;
	else
		t.a[0] = 1;
	uint32_t k = q & 1;
	for (int sign = 1; !fx_zero(t, L); sign = -sign) {
		fx_add(&sum, t, sign, L);
		fx ts;
		fx_mul(&ts, t, s, L);
		fx_div(&ts, (k + 1) * (k + 2), L);
		t = ts;
		k += 2;
	}
	*negative = (q == 1 && !below) || q == 2 || (q == 3 && below);

	fx lo = sum, hi = sum, delta = {};
	delta.a[L] = 1 << 9;
	fx_add(&lo, delta, -1, L);
	fx_add(&hi, delta, 1, L);
	*out = fx_nearest(lo, L);
	return *out == fx_nearest(hi, L);
}

}

double
cos_slow(uint64_t b)
{
	uint64_t v = 0;
	bool negative = false;

	for (int L = 8; L <= most; L *= 2)
		if (slow_try(b, L, &v, &negative))
			break;
	if (negative)
		v |= uint64_t{1} << 63;
	double y;
	memcpy(&y, &v, sizeof y);
	return y;
}
