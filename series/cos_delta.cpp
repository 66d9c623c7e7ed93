#include "cos_series.h"
#include "number_text.h"
#include "series_sum.h"

#include "mingw_stdio.h"

/* The trace's lines, made ready before main, with no guard at each use. */
static const line_format dashes = line_format_of("-------------\n"),
    detla = line_format_of("Detla: %lf\n"),
    cosn = line_format_of("CosN: %lf\n"),
    cosn1 = line_format_of("CosNMinus1: %lf\n");

/* Whether t takes lines: then with room for an iteration's. */
static inline bool
trace_open(trace_sink *t)
{
	if (t == nullptr || t->bad)
		return false;
	if (t->end - t->p < trace_room)
		t->more(*t);
	return true;
}

/* t.p past the n bytes of lines made there, or, when n is not so, t bad. */
static inline void
trace_took(trace_sink &t, int n, ptrdiff_t max)
{
	if (n > 0 && n < max)
		t.p += n;
	else
		t.bad = true;
}

/* The line of lf with the values a, put at t.p. */
template <typename... A>
static inline void
trace_line(trace_sink &t, const line_format &lf, const A &...a)
{
	if (!t.bad)
		trace_took(t, put_line(t.p, text_line_max, lf, a...), text_line_max);
}

/*
 * cos_delta(x, delta) lengthens the series until two partial sums
 * differ by more than delta.  Iteration n compares CosN = cos_N(x, n)
 * with CosNMinus1 = cos_N(x, n-1); iteration 1 compares 0 with 0 and
 * iteration 2 compares cos_N(x, 2) with 0.  It returns the first CosN
 * whose difference exceeds delta, or -1.0 at the first difference that
 * is NaN.  NaN never exceeds delta, and every series turns NaN within a
 * bounded number of terms (see cos_N), so the search always ends.  Each
 * iteration is traced on trace; a null trace prints nothing.  The trace
 * text "Detla" is spelled so on purpose: readers of the trace match it.
 *
 * CosN is carried from one iteration to the next by one more term, and
 * CosNMinus1 is the CosN before; both equal the full evaluations.
 * Each value's text is made once, with its CosN line: CosNMinus1 is
 * bitwise the CosN before, and that CosN's text serves for it (at
 * iteration 1, the text of 0 made with the header).
 */
double
cos_delta(double x, double delta, trace_sink *trace)
{
	series_sum z = series_start(x);
	double c = 0.0;
	number_text text[2], *tc = &text[0], *tc1;

	series_add_term(z);	/* cos_N(x, 1), which no iteration compares */

	if (trace_open(trace)) {
		trace_line(*trace, dashes);
		trace_line(*trace, detla, delta);
		number_text_of(*tc, c, cosn.prec[0]);
	}
	for (int32_t n = 1;; n++) {
		double c1 = c;
		tc1 = tc;
		tc = tc1 == &text[0] ? &text[1] : &text[0];
		if (n >= 2) {
			series_add_term(z);
			c = z.s;
		}
		if (trace_open(trace)) {
			trace_took(*trace, put_line_pair(trace->p, trace_room, cosn, c, tc,
			    cosn1, *tc1), trace_room);
		}
		double d = c - c1;
		if (d < 0)
			d = -d;
		if (d > delta)
			return c;
		if (d != d)
			return -1.0;
	}
}
