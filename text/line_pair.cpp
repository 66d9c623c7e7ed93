#include "line_pair.h"

#include <string.h>

#include "fixed.h"
#include "text_state.h"

line_pair
line_pair_of(const line_format &lf0, const line_format &lf1)
{
	line_pair lp;
	size_t n0 = lf0.at[1], n1 = lf0.at[2] - n0, n2 = lf1.at[1], n3 = lf1.at[2] - n2;

	memset(&lp, 0, sizeof lp);
	lp.lf0 = &lf0;
	lp.lf1 = &lf1;
	lp.prec = -2;
	/*
	 * The short way is the trace's: 6 decimals in both lines, so that
	 * a first line's text serves as the next pair's second.
	 */
	if (lf0.short_prec != 6 || lf1.short_prec != 6 || n1 + n2 > 16)
		return lp;
	lp.prec = 6;
	lp.len[0] = static_cast<unsigned char>(n0);
	lp.len[1] = static_cast<unsigned char>(n1 + n2);
	lp.len[2] = static_cast<unsigned char>(n3);
	memcpy(lp.piece[0], lf0.text, n0);
	memcpy(lp.piece[1], lf0.text + n0, n1);
	memcpy(lp.piece[1] + n1, lf1.text, n2);
	memcpy(lp.piece[2], lf1.text + n2, n3);
	/* The first line at its longest, the second with 16 bytes of text, 16 of scratch. */
	lp.fast_room = static_cast<size_t>(lf0.fast_max) + n2 + n3 + 32;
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
		/* The pieces in locals: the stores through p may alias lp. */
		char piece[3][16];
		const size_t l0 = lp.len[0], l1 = lp.len[1], l2 = lp.len[2];
		memcpy(piece, lp.piece, sizeof piece);
		for (; j < n && static_cast<size_t>(end - p) >= room && plen <= 16; j++) {
			memcpy(p, piece[0], 16);
			char *s = p + l0, *e = fixed_text<true, 6>(s, v[j], 6);
			if (e == nullptr)
				break;
			size_t len = static_cast<size_t>(e - s);
			memcpy(e, piece[1], 16);
			e += l1;
			/*
			 * prev may lie fewer than 16 bytes back, when the
			 * pieces are short ("%lf" and "%lf", with "inf"): a
			 * move of a constant 16 reads them all before it
			 * writes, and costs what the copy did.
			 */
			memmove(e, prev, 16);
			e += plen;
			memcpy(e, piece[2], 16);
			p = e + l2;
			prev = last = s;
			plen = len;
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
