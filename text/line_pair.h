/*
 * The line pairs of the trace: two lines of one %f each, put back to
 * back, the second with the text of the value before.
 */
#ifndef LINE_PAIR_H
#define LINE_PAIR_H

#include <stddef.h>

#include "assemble.h"
#include "put_line.h"

/*
 * Two formats of one %f each, made ready to be put back to back as a
 * pair: the first line with a value, whose text is kept, the second with
 * a text.  Made once, like a line_format, from the two, which it refers
 * to and which must outlive it.  When both are short and of 6 decimals,
 * and the first's text after its %f and the second's before it take 16
 * bytes at most, a run of pairs puts each as one line of three pieces,
 * made from the formats' own, the second %f with the text of the first
 * line before it.
 */
struct line_pair {
	const line_format *lf0, *lf1;
	signed char prec;	/* both lines' precision, 6, on the short way; -2: none */
	size_t fast_room;	/* the room the short way needs */
	size_t pair_max;	/* the bytes of a pair on the short way, at most */
#if NUMBER_TEXT_FAST
	held_pieces<2> pieces;	/* the pieces of a pair as one line, made once */
#endif
};

line_pair line_pair_of(const line_format &lf0, const line_format &lf1);

/*
 * Two lines back to back in buf: put_line_keep(buf, size, *lp.lf0, v, t0),
 * and after it put_line(..., *lp.lf1, t1).  Returns the bytes of both,
 * or -1 when either cannot be made, or made whole in size; t0 is made
 * in any case.  The way of any values, state and platform: the short
 * way of a run of pairs is put_line_pairs'.
 */
int put_line_pair(char *buf, size_t size, const line_pair &lp, double v, number_text *t0,
    const number_text &t1);

/*
 * The pairs of v[0], v[1], ... back to back in buf, each as
 * put_line_pair(..., v[j], t', t) puts it, t being the text of v[j - 1]
 * (t's own for j = 0) and t' then t: while n lasts, size has room for one
 * more at its longest with a text of at most 16 bytes, and the value is
 * its leaf writer's.  Returns their bytes, NUL not counted, with *done
 * of them; t holds the text of the last.  0 pairs on any platform or
 * state without that way, and for a pair of other formats than two of
 * 6 decimals: the caller then puts the next pair with put_line_pair.
 * The runs pay: callgrind, 200000 cases of bench/side_by_side.sh's
 * batches, 785 instructions a typical case and 2,430 a trace-heavy one
 * with them, 1,003 and 4,489 without, which takes 1.07 and 1.57 times
 * as long.  A search puts its own pairs as it goes (pair_run, below);
 * the runs serve the pairs after one that the short way did not take.
 */
int put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done);

/*
 * The lines that open a run of pairs: a line of no value, a line of one
 * %f with a value of its own, and the run's first pair, of the values 0
 * and 0: the trace's dashes, "Detla" and its first iteration.  Made once,
 * like the formats, whose pieces and texts it holds put together, on
 * the short way: where the line of no value and the piece before the %f
 * take 32 bytes at most, and the rest 48.
 */
struct pair_head {
	bool fast;		/* it has the short way */
	char a[32], b[48];	/* the bytes before the value's text, and after it */
	size_t alen, blen;
	size_t zero_at;		/* where in b the first pair's first text lies */
};

pair_head pair_head_of(const line_format &lead, const line_format &lf, const line_pair &lp);

/*
 * A run of pairs on the short way, put one at a time straight into the
 * caller's room: p is where the next one goes, and prev the text of the
 * value before, which lies in the room (or is the caller's, at the
 * start), of 16 bytes at most.  A value whose text is sure to be the
 * one before's is not converted again, and a pair whose two texts are
 * both the pair before's is a copy of it: in the trace of a search that
 * runs its 17 iterations most pairs are.
 */
struct pair_run {
	char *p;
	const char *prev;
	size_t plen;
	double scaled;		/* prev's N for same_text, or NaN */
	size_t same;		/* the bytes of the pair before when it is a repeat, or 0 */
#if NUMBER_TEXT_FAST
	const held_pieces<2> *h;	/* the pair's pieces, read where they lie */
#endif
};

#if NUMBER_TEXT_FAST
/*
 * The integer N that the text of v with 6 decimals stands for, from w,
 * v 10^6 rounded to double, where that is sure and a later value's test
 * against it (same_text) is proven; NaN otherwise, which no test
 * passes.  N is w rounded to an integer, to nearest (the state of the
 * fast path), by adding and taking away 1.5 2^52, exact for |w| < 2^51.
 * Where |w - N| <= 0.499 and 1 <= |N| < 2^42, |w| < 2^43, so w is
 * v 10^6 within half its ulp, 2^-11: |v 10^6 - N| < 0.4995, and v 10^6
 * rounds to N, whose text is v's, of 15 bytes at most.  0 is left out:
 * its text is "0.000000" or "-0.000000", by v's sign.  The bounds of |N|
 * as one test, ||N| - 2^41| <= 2^41 - 1: 25 instructions a case less on
 * the long benchmark batch, whose values are converted 11 times a case.
 */
inline double
text_scaled(double w)
{
	const double shift = 6755399441055744.0;	/* 1.5 2^52 */
	const double mid = 2199023255552.0;	/* 2^41; |N| - 2^41 is exact for |N| < 2^53 */
	double m = (w + shift) - shift;
	bool sure = (__builtin_fabs(w - m) <= 0.499) &
	    (__builtin_fabs(__builtin_fabs(m) - mid) <= mid - 1.0);

	return sure ? m : __builtin_nan("");
}

/*
 * Whether v, with w = v 10^6 rounded, has the text with 6 decimals of
 * the value for which text_scaled gave N: |w - N| <= 0.499 puts v 10^6
 * within 0.4995 of N, as above, whatever v.  False for N NaN, and for a
 * NaN or infinite v.
 */
inline bool
same_text(double w, double n)
{
	return __builtin_fabs(w - n) <= 0.499;
}

/*
 * The text with 6 decimals of the v for which text_scaled gave N, not
 * NaN: v 10^6 lies within 0.4995 of N, so that it rounds to N whatever
 * the rule for ties, and N, not 0, has v's sign.  The text is |N| / 10^6
 * written out, its integer part below 2^42 / 10^6 < 2^32, after a '-'
 * for a negative N; returns the end.  The integer part, mostly of one
 * digit, is tested for it first: callgrind, 200000 cases of the long
 * benchmark batch, 1,716 instructions a case, against 1,743 by put_u32
 * alone.
 */
inline char *
put_scaled6(char *p, double n)
{
	uint64_t b;

	memcpy(&b, &n, sizeof b);
	*p = '-';
	p += b >> 63;
	uint64_t a = static_cast<uint64_t>(__builtin_fabs(n));
	uint32_t i = static_cast<uint32_t>(a / 1000000), f = static_cast<uint32_t>(a % 1000000);
	if (i < 10)
		*p++ = static_cast<char>('0' + i);
	else
		p = put_u32(p, i);
	*p = '.';
	return put_digits(p + 1, f, 6);
}

/*
 * A value v with 6 decimals, N being what text_scaled gave for it: its
 * text from N where N is sure, by the leaf writer where it is NaN.
 * Callgrind, 200000 cases of the long benchmark batch, whose values are
 * converted 11 times a case: 1,872 instructions a case, against 1,968
 * by the leaf writer alone.
 */
struct scaled_conv {
	double v, n;
	static constexpr bool may_fail = true;
	template <bool fast>
	__attribute__((always_inline)) char *
	put(char *p, int) const
	{
		if (n == n)
			return put_scaled6(p, n);
		return fixed_text<true, 6>(p, v, 6);
	}
};

/* Starts a run of lp's pairs at p, the text before being prev, of plen <= 16 bytes. */
inline void pair_run_start(pair_run &r, const line_pair &lp, char *p, const char *prev,
    size_t plen) __attribute__((always_inline));

inline void
pair_run_start(pair_run &r, const line_pair &lp, char *p, const char *prev, size_t plen)
{
	r.p = p;
	r.prev = prev;
	r.plen = plen;
	r.scaled = __builtin_nan("");
	r.same = 0;
	r.h = &lp.pieces;
}

/*
 * Puts the pair of v at r.p, which has lp.fast_room bytes of room, the
 * bytes past the pair being scratch, with v's text made: false, with
 * nothing put, when that text needs the general way, or the text before
 * is longer than 16 bytes; the run then ends.  The first pair of a run,
 * whose text before is none of its own, takes this way at once:
 * callgrind, 200000 cases of the typical benchmark batch, 672
 * instructions a case, against 678 with the test of a repeat first.
 */
inline bool pair_run_convert(pair_run &r, double v, double w) __attribute__((always_inline));

inline bool
pair_run_convert(pair_run &r, double v, double w)
{
	char *p = r.p, *e, *s, *se;

	if (r.plen > 16)
		return false;
	double n = text_scaled(w);
	e = assemble<true>(p, *r.h, 0, kept(scaled_conv{v, n}, &s, &se), text_conv{r.prev, r.plen});
	if (e == nullptr)
		return false;
	r.prev = s;
	r.plen = static_cast<size_t>(se - s);
	r.scaled = n;
	r.same = 0;
	r.p = e;
	return true;
}

/*
 * Puts the pair of v, with w = v 10^6 rounded, at r.p as
 * pair_run_convert does, where v's text is sure to be the one before's:
 * that text serves again, and where the pair before is of that text
 * twice, the pair is a copy of it.  False, with nothing put, for any
 * other v, NaN and infinities among them.  A copy by 16 bytes from 16
 * bytes back or more reads only bytes already final.
 */
inline bool pair_run_repeat(pair_run &r, double w) __attribute__((always_inline));

inline bool
pair_run_repeat(pair_run &r, double w)
{
	char *p = r.p, *e;

	if (!same_text(w, r.scaled))
		return false;
	if (__builtin_expect(r.same != 0, 1)) {
		const char *q = p - r.same;
		memcpy(p, q, 16);
		memcpy(p + 16, q + 16, 16);
		memcpy(p + 32, q + 32, 16);
		memcpy(p + 48, q + 48, 16);
		r.p = p + r.same;
		return true;
	}
	/* Two texts of a finite value with 6 decimals: 16 bytes or more. */
	e = assemble<true>(p, *r.h, 0, text_conv{r.prev, r.plen}, text_conv{r.prev, r.plen});
	r.same = static_cast<size_t>(e - p);
	r.p = e;
	return true;
}

/* Puts the pair of v at r.p, by pair_run_repeat or pair_run_convert. */
inline bool pair_run_put(pair_run &r, double v) __attribute__((always_inline));

inline bool
pair_run_put(pair_run &r, double v)
{
	double w = v * 1e6;

	return pair_run_repeat(r, w) || pair_run_convert(r, v, w);
}

/*
 * Puts hd's lines with the value v at p, which has room for them, 64
 * bytes and lp.fast_room more, and starts a run of lp's pairs after
 * them; false, with nothing put, when hd has no short way or v is not
 * the fast path's.  Where the leaf writer leaves v's text to a call,
 * the writer that calls makes it: without it a tolerance from 2^-21 to
 * 2^-11, a quarter of the typical benchmark batch's, took the general
 * way (748 instructions a case, against 700).
 */
inline bool pair_run_head(pair_run &r, const pair_head &hd, const line_pair &lp, double v,
    char *p) __attribute__((always_inline));

inline bool
pair_run_head(pair_run &r, const pair_head &hd, const line_pair &lp, double v, char *p)
{
	if (!hd.fast)
		return false;
	memcpy(p, hd.a, 16);
	memcpy(p + 16, hd.a + 16, 16);
	char *e = fixed_text<true, 6>(p + hd.alen, v, 6);
	if (e == nullptr) {
		if (!fast_value(v))
			return false;
		e = fixed_text<false, 6>(p + hd.alen, v, 6);
	}
	memcpy(e, hd.b, 16);
	memcpy(e + 16, hd.b + 16, 16);
	memcpy(e + 32, hd.b + 32, 16);
	pair_run_start(r, lp, e + hd.blen, e + hd.zero_at, 8);
	return true;
}
#endif

#endif
