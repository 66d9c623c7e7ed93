#include "line_pair.h"

#include <string.h>

#include "assemble.h"
#include "fixed.h"
#include "text_state.h"

line_pair
line_pair_of(const line_format &lf0, const line_format &lf1)
{
	line_pair lp;

	memset(&lp, 0, sizeof lp);
	lp.lf0 = &lf0;
	lp.lf1 = &lf1;
	lp.prec = -2;
	/*
	 * The short way is the trace's: 6 decimals in both lines, so that
	 * a first line's text serves as the next pair's second.
	 */
	if (lf0.short_prec != 6 || lf1.short_prec != 6 || lf0.len[1] + lf1.len[0] > 16)
		return lp;
	lp.prec = 6;
	/* The first line at its longest, the second with 16 bytes of text, 16 of scratch. */
	lp.fast_room = static_cast<size_t>(lf0.fast_max) + lf1.len[0] + lf1.len[1] + 32;
	return lp;
}

int
put_line_pair(char *buf, size_t size, const line_pair &lp, double v, number_text *t0,
    const number_text &t1)
{
	int n0 = put_line_keep(buf, size, *lp.lf0, v, t0), n1;

	if (n0 < 0 || static_cast<size_t>(n0) >= size)
		return -1;
	n1 = put_line(buf + n0, size - static_cast<size_t>(n0), *lp.lf1, t1);
	if (n1 < 0 || static_cast<size_t>(n1) >= size - static_cast<size_t>(n0))
		return -1;
	return n0 + n1;
}

#if NUMBER_TEXT_FAST
/*
 * A pair as one line of two conversions: the first format's text before
 * its %f, then its text after it with the second's before its %f, then
 * the second's after it, each at most 16 bytes when the pair has a
 * short way.
 */
static held_pieces<2>
pair_pieces(const line_format &lf0, const line_format &lf1)
{
	held_pieces<2> h;

	put_piece<true>(h.text, lf0, 0);
	put_piece<true>(put_piece<true>(h.text + 16, lf0, 1), lf1, 0);
	put_piece<true>(h.text + 32, lf1, 1);
	h.len[0] = lf0.len[0];
	h.len[1] = static_cast<size_t>(lf0.len[1] + lf1.len[0]);
	h.len[2] = lf1.len[1];
	return h;
}
#endif

int
put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done)
{
	int j = 0;
	char *p = buf;

#if NUMBER_TEXT_FAST
	const char *prev = t->s;
	size_t plen = static_cast<size_t>(t->len), room = lp.fast_room;
	char *end = buf + size, *last = nullptr;

	/*
	 * Each pair's second line takes the text of the first line before
	 * it where that lies, in buf; the last one is kept in t.  A text
	 * longer than 16 bytes ends the run, after its pair.
	 */
	if (t->prec == lp.prec && plen <= 16 && text_plain()) {
		const held_pieces<2> h = pair_pieces(*lp.lf0, *lp.lf1);
		for (; j < n && static_cast<size_t>(end - p) >= room && plen <= 16; j++) {
			char *s, *se, *e = assemble<true>(p, h, 0, kept(fixed_conv<true, 6>{v[j]}, &s, &se),
			    text_conv{prev, plen});
			if (e == nullptr)
				break;
			prev = last = s;
			plen = static_cast<size_t>(se - s);
			p = e;
		}
		if (p < end)
			*p = '\0';
	}
	if (last != nullptr)
		keep_text(t, last, plen, lp.prec);
#else
	(void)size;
	(void)lp;
	(void)v;
	(void)n;
	(void)t;
#endif
	*done = j;
	return static_cast<int>(p - buf);
}
