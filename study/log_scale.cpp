#include "log_scale.h"

#include <stdint.h>
#include <string.h>

#include "pow10.h"
#include "round_trip.h"

place
place_of(double e)
{
	if (e != e)
		return at_nan;
	if (e == 0)
		return at_zero;
	if (e - e != 0)
		return at_inf;
	return on_scale;
}

void
scale_take(scale_range &r, double e)
{
	if (place_of(e) != on_scale)
		return;
	if (!r.any || e < r.lo)
		r.lo = e;
	if (!r.any || e > r.hi)
		r.hi = e;
	r.any = true;
}

/*
 * The decade of a finite e > 0: the exponent X of the first of its
 * fewest digits, which are the same on every build; and whether those
 * digits are 1 alone, so that e reads back from 10^X.  A double next to
 * a power of ten is in the decade that its digits say: 10^X <= e <
 * 10^(X+1) up to the rounding of a normal double, which is all that a
 * picture can show.  (A subnormal's digits are coarser, but no error is
 * one: |cos x| > 4 10^-19 for every double x.)
 */
static int
decade_of(double e, bool *power)
{
	int x, n = 1;
	uint64_t d = round_trip_digits(e, &x);

	while (n < 20 && d >= text_pow10_u64[n])
		n++;
	*power = d == 1;
	return x + n - 1;
}

/*
 * log10 e for a finite e > 0, by IEEE 754 operations alone, so that it is
 * the same on every build, whatever the C library's log10 gives.  With
 * e = m 2^k and m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh s for
 * s = (m - 1) / (m + 1), |s| < 0.1716, and the series s + s^3/3 + ...
 * to s^23 leaves out less than 10^-20 of it.  k log10(2) + ln m log10(e)
 * is then within some 10^-13 of log10 e, the rounding of k log10(2) for
 * |k| up to 1074 the most of it (6 10^-14 seen at 7.4 10^307, against
 * MPFR), which is ample for a position to a tenth of a pixel.
 */
double
log10_of(double e)
{
	const double log10_2 = 0.30102999566398119521, log10_e = 0.43429448190325182765;
	uint64_t b;
	double m, s, s2, t = 0;
	int k = 0;

	memcpy(&b, &e, sizeof b);
	if (b >> 52 == 0) {
		e *= 18014398509481984.0;	/* 2^54: a subnormal made normal */
		memcpy(&b, &e, sizeof b);
		k = -54;
	}
	k += static_cast<int>(b >> 52) - 1023;
	b = (b & ((uint64_t{1} << 52) - 1)) | uint64_t{1023} << 52;
	memcpy(&m, &b, sizeof m);
	if (m > 1.4142135623730951) {
		m *= 0.5;
		k++;
	}
	s = (m - 1) / (m + 1);
	s2 = s * s;
	for (int j = 23; j >= 3; j -= 2)
		t = t * s2 + 1.0 / j;
	return k * log10_2 + 2 * (s + s * s2 * t) * log10_e;
}

/* The greatest integer at most v, |v| < 2^31. */
static int
floor_int(double v)
{
	int i = static_cast<int>(v);
	return i > v ? i - 1 : i;
}

log_scale
scale_fit(const scale_range &r)
{
	static const int steps[] = {1, 2, 5, 10, 20, 50, 100};
	double lo = r.any ? r.lo : 0.1, hi = r.any ? r.hi : 10;
	log_scale s;

	bool power;

	s.lo = decade_of(lo, &power);
	s.hi = decade_of(hi, &power);
	s.hi += !power;
	if (s.hi <= s.lo)
		s.hi = s.lo + 1;
	for (int i = 0; i < 7; i++) {
		s.step = steps[i];
		if ((s.hi - s.lo) <= 10 * s.step)
			break;
	}
	s.lo = floor_int(static_cast<double>(s.lo) / s.step) * s.step;
	s.hi = -floor_int(-static_cast<double>(s.hi) / s.step) * s.step;
	return s;
}

double
scale_at(const log_scale &s, double e)
{
	return (log10_of(e) - s.lo) / (s.hi - s.lo);
}

double
decade_at(const log_scale &s, int k)
{
	return static_cast<double>(k - s.lo) / (s.hi - s.lo);
}
