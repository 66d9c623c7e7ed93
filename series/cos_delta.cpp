#include "cos_series.h"
#include "number_text.h"
#include "series_sum.h"

#include <stdarg.h>

#include "printf_like.h"

#include "mingw_stdio.h"

/* One trace line, formatted as printf would. */
PRINTF_LIKE(2, 3)
static void
trace_line(const trace_sink *trace, const char *fmt, ...)
{
	char line[text_line_max];
	va_list ap;
	int n;

	va_start(ap, fmt);
	n = vformat_line(line, sizeof line, fmt, ap);
	va_end(ap);
	trace->put(trace->ctx, line, n);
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
 */
double
cos_delta(double x, double delta, const trace_sink *trace)
{
	series_sum z = series_start(x);
	double c = 0.0;

	series_add_term(z);	/* cos_N(x, 1), which no iteration compares */

	if (trace != nullptr) {
		static const char dashes[] = "-------------\n";
		trace->put(trace->ctx, dashes, sizeof dashes - 1);
		trace_line(trace, "Detla: %lf\n", delta);
	}
	for (int32_t n = 1;; n++) {
		double c1 = c;
		if (n >= 2) {
			series_add_term(z);
			c = z.s;
		}
		double d = c - c1;
		if (d < 0)
			d = -d;
		if (trace != nullptr) {
			trace_line(trace, "CosN: %lf\n", c);
			trace_line(trace, "CosNMinus1: %lf\n", c1);
		}
		if (d > delta)
			return c;
		if (d != d)
			return -1.0;
	}
}
