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
static const pair_head head = pair_head_of(dashes, detla, step);

/* The most iterations of a search: see cos_delta. */
enum { search_most = 17 };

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
 * The pairs of c[j..n) after the header, the first with the text last of
 * the value before, by runs of the short way and, between them, a pair
 * the general way.
 */
static void
trace_pairs(trace_sink &t, const double *c, int j, int n, number_text *last)
{
	number_text other, *next = &other;
	char *p = t.p, *end = t.end;

	for (int done; j < n;) {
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
 * The trace of a search with tolerance delta whose iterations had the
 * CosN values c[0..n), the general way: the header, then each
 * iteration's two lines.  Each value's text is made once, with its CosN
 * line: CosNMinus1 is bitwise the CosN before, and that CosN's text
 * serves for it (at the first iteration, the text of 0 made with the
 * header).
 */
static NOINLINE void
trace_search(trace_sink &t, double delta, const double *c, int n)
{
	number_text zero;

	if (!trace_open(&t))
		return;
	trace_line(t, dashes);
	trace_line(t, detla, delta);
	number_text_of(zero, 0.0, cosn.prec[0]);
	trace_pairs(t, c, 0, n, &zero);
}

/*
 * A search's lines at most on the short way: the header and first pair,
 * the value's text included, then a pair for each further iteration,
 * with the room of one more.
 */
static const ptrdiff_t run_room = static_cast<ptrdiff_t>(32 + fixed_max_len + 6 + 48 +
    (search_most - 1) * step.pair_max + step.fast_room);

/*
 * Starts the trace of a search with tolerance delta on the short way, as
 * it goes: the header and the first iteration's pair, put at once, and
 * a run for the pairs after it.  False where the short way does not
 * serve; the search is then traced the general way, after it.
 */
static inline bool trace_run_start(trace_sink *t, pair_run &run, double delta)
    __attribute__((always_inline));

static inline bool
trace_run_start(trace_sink *t, pair_run &run, double delta)
{
#if NUMBER_TEXT_FAST
	if (t->bad || !text_plain())
		return false;
	if (t->end - t->p < run_room) {
		if (!trace_open(t) || t->end - t->p < run_room)
			return false;
	}
	return pair_run_head(run, head, step, delta, t->p);
#else
	(void)t;
	(void)run;
	(void)delta;
	return false;
#endif
}

/*
 * The pair of c, with w = c 10^6 rounded, in the run, where its text is
 * the one before's: false for any other c.
 */
static inline bool trace_run_repeat(pair_run &run, double w) __attribute__((always_inline));

static inline bool
trace_run_repeat(pair_run &run, double w)
{
#if NUMBER_TEXT_FAST
	return pair_run_repeat(run, w);
#else
	(void)run;
	(void)w;
	return false;
#endif
}

/*
 * The pair of c, with w = c 10^6 rounded, in the run, its text made:
 * false where the short way does not serve it.
 */
static inline bool trace_run_convert(pair_run &run, double c, double w)
    __attribute__((always_inline));

static inline bool
trace_run_convert(pair_run &run, double c, double w)
{
#if NUMBER_TEXT_FAST
	return pair_run_convert(run, c, w);
#else
	(void)run;
	(void)c;
	(void)w;
	return false;
#endif
}

/*
 * Ends the trace of a search whose iterations had the CosN values
 * c[0..n): the short way's lines, of the first put of them, which end
 * at p with the text prev of plen bytes last, and the rest the general
 * way; or, where the short way did not start, all.  The run's parts
 * come by value, so that the run stays in registers.
 */
static void
trace_run_end(trace_sink &t, bool started, char *p, const char *prev, size_t plen, int put,
    double delta, const double *c, int n)
{
	if (started) {
		t.p = p;
		if (put == n)
			return;
		number_text last;
		keep_text(&last, prev, plen, 6);
		trace_pairs(t, c, put, n, &last);
		return;
	}
	trace_search(t, delta, c, n);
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
 * traced on trace: as it goes, on the short way of the pairs, and the
 * rest after the search; a null trace prints nothing.  The
 * trace text "Detla" is spelled so on purpose: readers of the trace
 * match it.  cos_delta_terms also puts at *terms the number of terms
 * in the value returned: n + 2 for cos_N(x, n), 0 for iteration 1's
 * fixed 0.0, and -1 for the -1.0 of a NaN difference.
 *
 * CosN is carried from one iteration to the next by one more term, and
 * CosNMinus1 is the CosN before; both equal the full evaluations.
 * Tracing as it goes pays: callgrind, 200000 cases of the trace
 * benchmark batch, 1,837 instructions a case, against 2,124 with the
 * same pairs put after the search.
 */
/*
 * The CosN values' count, after a search whose sum z stands at its last:
 * cos_N(x, n) is the sum of terms up to degree 2(n + 1), with z.k = n + 1.
 */
static inline int
values_of(const series_sum &z)
{
	return static_cast<int>(z.k - 1);
}

/*
 * The iterations from the one that compares c with c1 on, untraced, each
 * further CosN kept in cs: returns what the search returns, with c its
 * last CosN.
 */
static inline double iterate(series_sum &z, double &c, double c1, double delta, double *cs)
    __attribute__((always_inline));

static inline double
iterate(series_sum &z, double &c, double c1, double delta, double *cs)
{
	for (;;) {
		/*
		 * |c - c1| without a branch on its sign, which alternates;
		 * the builtin, since MinGW's <math.h> in C++ is not C's.
		 */
		double d = __builtin_fabs(c - c1);
		if (d > delta)
			return c;
		if (d != d)
			return -1.0;
		c1 = c;
		series_add_term(z);
		c = z.s;
		int j = values_of(z) - 1;
		if (j < search_most)
			cs[j] = c;
	}
}

/*
 * The iterations from the one that compares c with c1 on, each further
 * CosN's pair put in run as it comes: returns what the search returns,
 * with c its last CosN.  Where a pair is not put, that CosN goes in cs,
 * put is its index, and the rest go on untraced.  Each CosN is compared
 * once it is made, so that one test finds a NaN difference and a NaN
 * sum both: a sum that turns NaN, or an infinite one that stays, makes
 * the difference NaN, and no sum before it was NaN.  The values traced
 * need no store, and their count is the sum's own (values_of):
 * callgrind, 200000 cases of the trace benchmark batch, 1,333
 * instructions a case, against 1,468 with a store, a count and two
 * tests in each iteration.  No bound is tested: the sum is NaN by
 * cos_N(x, 17) (see series_add_term), so the run's room holds the pairs.
 * A CosN whose text repeats the one before is finite, and so is the
 * CosN before it (a sum after an infinite one is infinite or NaN): its
 * difference is no NaN, and the test for one comes only after the test
 * for a repeat, 1,308 instructions a case against 1,325.  Two texts
 * of 6 decimals that are the same lie within 0.5 10^-6 of one value,
 * so that a repeat's difference is below 10^-6: where delta is 10^-6 or
 * more, or NaN, no repeat ends the search, and the loop (loose) tests
 * none; 1,277 instructions a case against 1,308.  Its way out, after
 * the loop, and the sum's index as wide as a pointer keep the loop from
 * copying the index at each iteration for the ways out: 1,262.
 */
template <bool loose>
static inline double iterate_traced(series_sum &z, double &c, double delta, double *cs,
    pair_run &run, int &put) __attribute__((always_inline));

template <bool loose>
static inline double
iterate_traced(series_sum &z, double &c, double delta, double *cs, pair_run &run, int &put)
{
	double c1, t, d;

	for (;;) {
		c1 = c;
		t = series_next_term(z);
		z.s = c = c1 + t;
		d = __builtin_fabs(c - c1);
		double w = c * 1e6;
		if (trace_run_repeat(run, w)) {
			if (!loose && d > delta)
				return c;
			continue;
		}
		if (__builtin_expect(d != d, 0) || !trace_run_convert(run, c, w))
			break;
		if (d > delta)
			return c;
	}
	/* A NaN difference, or a pair the short way does not serve. */
	if (d != d) {
		z.s = c = series_nan_sum(c, t);
		if (!trace_run_convert(run, c, c * 1e6))
			cs[put = values_of(z) - 1] = c;
		return -1.0;
	}
	cs[put = values_of(z) - 1] = c;
	return iterate(z, c, c1, delta, cs);
}

template <bool traced>
static inline double search(double x, double delta, trace_sink *trace, int *terms)
    __attribute__((always_inline));

template <bool traced>
static inline double
search(double x, double delta, trace_sink *trace, int *terms)
{
	series_sum z = series_start(x);
	double c = 0.0, r, cs[search_most];
	int put = -1;
	pair_run run{};
	bool started = traced && trace_run_start(trace, run, delta);

	/* Iteration 1 compares 0 with 0, which only a negative delta exceeds. */
	cs[0] = 0.0;
	series_add_term(z);	/* cos_N(x, 1), which no iteration compares */
	if (0.0 > delta) {
		r = c;
	} else {
		series_add_term(z);
		c = cs[1] = z.s;
		if (!started || !trace_run_convert(run, c, c * 1e6)) {
			put = 1;
			r = iterate(z, c, 0.0, delta, cs);
		} else if (__builtin_fabs(c) > delta) {
			r = c;
		} else if (c != c) {
			r = -1.0;
		} else {
			r = delta < 1e-6 ? iterate_traced<false>(z, c, delta, cs, run, put) :
			    iterate_traced<true>(z, c, delta, cs, run, put);
		}
	}
	int n = values_of(z);
	if (traced) {
		if (put < 0)
			put = n;
		trace_run_end(*trace, started, run.p, run.prev, run.plen, put, delta, cs, n);
	}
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
 * asked for: with it, a search took some 17 instructions more.  Each
 * takes the way without a trace where it has none.
 */
double
cos_delta(double x, double delta, trace_sink *trace)
{
	if (trace == nullptr)
		return search<false>(x, delta, nullptr, nullptr);
	return search<true>(x, delta, trace, nullptr);
}

double
cos_delta_terms(double x, double delta, trace_sink *trace, int *terms)
{
	if (trace == nullptr)
		return search<false>(x, delta, nullptr, terms);
	return search<true>(x, delta, trace, terms);
}
