#include "cos_series.h"
#include "number_text.h"
#include "series_sum.h"

#include "mingw_stdio.h"

/* The trace's lines, made ready before main, with no guard at each use. */
static const line_format dashes = LINE_FORMAT("-------------\n"),
    detla = LINE_FORMAT("Detla: %lf\n"),
    cosn = LINE_FORMAT("CosN: %lf\n"),
    cosn1 = LINE_FORMAT("CosNMinus1: %lf\n");
static const line_pair step = line_pair_of(cosn, cosn1);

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

/* The line of lf with the values a, put at t.p, and t.p past it. */
template <typename... A>
static inline void
trace_line(trace_sink &t, const line_format &lf, const A &...a)
{
	int n;

	if (t.bad)
		return;
	n = put_line(t.p, text_line_max, lf, a...);
	if (n > 0 && n < text_line_max)
		t.p += n;
	else
		t.bad = true;
}

/*
 * The trace of a search with tolerance delta whose iterations had the
 * CosN values c[0..n): the header, then each iteration's two lines.
 * Each value's text is made once, with its CosN line: CosNMinus1 is
 * bitwise the CosN before, and that CosN's text serves for it (at the
 * first iteration, the text of 0 made with the header).
 */
static NOINLINE void
trace_search(trace_sink &t, double delta, const double *c, int n)
{
	number_text text[2];

	if (!trace_open(&t))
		return;
	trace_line(t, dashes);
	trace_line(t, detla, delta);
	number_text_of(text[0], 0.0, cosn.prec[0]);
	/*
	 * The pairs with t's room at hand, given back to t to ask for
	 * more: as many as the quick run takes, then one the general way.
	 */
	number_text *last = &text[0], *next = &text[1];
	char *p = t.p, *end = t.end;
	for (int j = 0, done; j < n;) {
		if (end - p < trace_room) {
			t.p = p;
			t.more(t);
			p = t.p;
			end = t.end;
		}
		p += put_line_pairs(p, static_cast<size_t>(end - p), step, c + j, n - j, last,
		    &done);
		if ((j += done) == n)
			break;
		if (end - p < trace_room)
			continue;
		int m = put_line_pair(p, trace_room, step, c[j++], next, *last);
		if (m <= 0 || m >= trace_room) {
			t.bad = true;
			break;
		}
		p += m;
		number_text *tmp = last;
		last = next;
		next = tmp;
	}
	t.p = p;
}

/*
 * cos_delta(x, delta) lengthens the series until two partial sums
 * differ by more than delta.  Iteration n compares CosN = cos_N(x, n)
 * with CosNMinus1 = cos_N(x, n-1); iteration 1 compares 0 with 0 and
 * iteration 2 compares cos_N(x, 2) with 0.  It returns the first CosN
 * whose difference exceeds delta, or -1.0 at the first difference that
 * is NaN.  NaN never exceeds delta, and every series turns NaN within a
 * bounded number of terms (see cos_N): cos_N(x, 17) has the term of
 * degree 36, so the search ends by iteration 17.  Each iteration is
 * traced on trace, after the search; a null trace prints nothing.  The
 * trace text "Detla" is spelled so on purpose: readers of the trace
 * match it.  cos_delta_terms also puts at *terms the number of terms
 * in the value returned: n + 2 for cos_N(x, n), 0 for iteration 1's
 * fixed 0.0, and -1 for the -1.0 of a NaN difference.
 *
 * CosN is carried from one iteration to the next by one more term, and
 * CosNMinus1 is the CosN before; both equal the full evaluations.
 */
static inline double search(double x, double delta, trace_sink *trace, int *terms)
    __attribute__((always_inline));

static inline double
search(double x, double delta, trace_sink *trace, int *terms)
{
	enum { most = 17 };
	series_sum z = series_start(x);
	double c = 0.0, c1 = 0.0, r, cs[most];
	int n = 0;

	series_add_term(z);	/* cos_N(x, 1), which no iteration compares */
	for (;;) {
		if (n < most)
			cs[n++] = c;
		/*
		 * |c - c1| without a branch on its sign, which alternates;
		 * the builtin, since MinGW's <math.h> in C++ is not C's.
		 */
		double d = __builtin_fabs(c - c1);
		if (d > delta) {
			r = c;
			break;
		}
		if (d != d) {
			r = -1.0;
			break;
		}
		c1 = c;
		series_add_term(z);
		c = z.s;
	}
	if (trace != nullptr)
		trace_search(*trace, delta, cs, n);
	/*
	 * Iteration n >= 2 compares cos_N(x, n), of n + 2 terms.  A NaN
	 * difference leaves c NaN or infinite, never the -1.0 returned, and
	 * an accepted c is r: so r == c tells the two ends apart, off the
	 * loop's way.
	 */
	if (terms != nullptr)
		*terms = r != c ? -1 : n == 1 ? 0 : n + 2;
	return r;
}

/*
 * Two entries, so that the term count costs nothing where it is not
 * asked for: with it, a search took some 17 instructions more.
 */
double
cos_delta(double x, double delta, trace_sink *trace)
{
	return search(x, delta, trace, nullptr);
}

double
cos_delta_terms(double x, double delta, trace_sink *trace, int *terms)
{
	return search(x, delta, trace, terms);
}
