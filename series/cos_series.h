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

#include "number_text.h"

/*
 * power and factorial are the defining forms of each term's numerator and
 * denominator, which the tests compare the series against.  cos_N does
 * not call them: it carries both from term to term, with the same bits.
 */
double power(double x, int32_t e);
int32_t factorial(int32_t k);
double cos_N(double x, int32_t n);
/*
 * Where cos_delta writes its trace: each line straight at p, in the room
 * [p, end) of its caller's buffer, and p past it.  Before each
 * iteration's lines, with less than trace_room bytes of room, it calls
 * more(t), which takes the lines before p and makes room again; the
 * caller takes the lines left when cos_delta returns.  A line that
 * could not be made (cut, or of a format its values do not fit) sets
 * bad, and nothing more is traced.
 */
const int trace_lines = 2;	/* an iteration's */
const ptrdiff_t trace_room = trace_lines * text_line_max;

struct trace_sink {
	char *p, *end;
	bool bad;
	void (*more)(trace_sink &t);
	void *ctx;
};

double cos_delta(double x, double delta, trace_sink *trace);
double cos_delta_terms(double x, double delta, trace_sink *trace, int *terms);

#endif
