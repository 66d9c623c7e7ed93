/*
 * Partial sums of the Maclaurin series of cosine,
 *	cos x = 1 - x^2/2! + x^4/4! - x^6/6! + ...
 * evaluated in IEEE 754 double precision with a 32-bit wrapped factorial.
 */
#ifndef COS_SERIES_H
#define COS_SERIES_H

/*
 * C headers, not <cstdio>: with MinGW any C++ library header switches the
 * formatted streams to MinGW's own, and the program's text must be that
 * of the system's C runtime.  Each file that prints includes
 * mingw_stdio.h last, which stops the build if that happened.
 */
#include <stddef.h>
#include <stdint.h>

/*
 * power and factorial are the defining forms of each term's numerator and
 * denominator, which the tests compare the series against.  cos_N does
 * not call them: it carries both from term to term, with the same bits.
 */
double power(double x, int32_t e);
int32_t factorial(int32_t k);
double cos_N(double x, int32_t n);
/*
 * Where cos_delta writes its trace: put is given each line whole, its
 * '\n' included, so that the caller can keep lines whole on its stream.
 * n is what formatting the line returned, checked by put: its length,
 * below text_line_max, or else the line could not be made.
 */
struct trace_sink {
	void (*put)(void *ctx, const char *line, int n);
	void *ctx;
};

double cos_delta(double x, double delta, const trace_sink *trace);

#endif
