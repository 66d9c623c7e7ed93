#include "log_scale.h"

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

	s.lo = floor_int(__builtin_log10(lo));
	s.hi = -floor_int(-__builtin_log10(hi));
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
	return (__builtin_log10(e) - s.lo) / (s.hi - s.lo);
}

double
decade_at(const log_scale &s, int k)
{
	return static_cast<double>(k - s.lo) / (s.hi - s.lo);
}
