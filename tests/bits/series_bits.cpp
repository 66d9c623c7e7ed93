/*
 * Prints the bits of cos_N and cos_delta over a fixed grid of arguments,
 * one result per line, so that two builds can be compared exactly.
 * Only C headers: see cos_series.h.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "cos_series.h"
#include "doubles.h"
#include "mingw_stdio.h"

/* Split in halves: the Windows C runtime has no portable 64-bit format. */
static void
put(const char *what, double x, double arg, double r)
{
	uint64_t bx = bits(x), ba = bits(arg), br = bits(r);
	printf("%s %08lx%08lx %08lx%08lx %08lx%08lx\n", what,
	    static_cast<unsigned long>(bx >> 32), static_cast<unsigned long>(bx & 0xffffffffu),
	    static_cast<unsigned long>(ba >> 32), static_cast<unsigned long>(ba & 0xffffffffu),
	    static_cast<unsigned long>(br >> 32), static_cast<unsigned long>(br & 0xffffffffu));
}

int
main()
{
	trace_sink trace = dropped_trace();

	double xs[400];
	int nx = 0;
	const double fixed[] = {0.0, -0.0, 0x1p-1074, 1e-300, 1e-160, 1e-5, 0.5, 1.0, -1.0,
	    2.0, 3.141592653589793, 10.0, -100.0, 1e10, 1e155, 1e300};
	for (double v : fixed)
		xs[nx++] = v;
	uint64_t s = 0x9e3779b97f4a7c15u;	/* xorshift64: the same stream everywhere */
	while (nx < 400) {
		s ^= s << 13, s ^= s >> 7, s ^= s << 17;
		if (nx % 2)
			xs[nx++] = from_bits(s);
		else
			xs[nx++] = static_cast<double>(static_cast<int64_t>(s >> 11)) * 0x1p-50 - 4.0;
	}

	const double deltas[] = {-1.0, 0.0, 1e-12, 1e-6, 0.5, 1.0, 1e300};
	for (int i = 0; i < nx; i++) {
		for (int32_t n = -1; n <= 18; n++)
			put("cos_N", xs[i], n, cos_N(xs[i], n));
		for (double d : deltas)
			put("cos_delta", xs[i], d, cos_delta(xs[i], d, &trace));
	}
	return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 2;
}
