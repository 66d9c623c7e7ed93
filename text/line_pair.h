/*
 * The line pairs of the trace: two lines of one %f each, put back to
 * back, the second with the text of the value before.
 */
#ifndef LINE_PAIR_H
#define LINE_PAIR_H

#include <stddef.h>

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
 * as long.
 */
int put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done);

#endif
