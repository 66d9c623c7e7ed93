#include "line_pair.h"

#include <string.h>

#include "assemble.h"
#include "fixed.h"
#include "text_state.h"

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

	memset(&h, 0, sizeof h);
	put_piece<true>(h.text, lf0, 0);
	put_piece<true>(put_piece<true>(h.text + 16, lf0, 1), lf1, 0);
	put_piece<true>(h.text + 32, lf1, 1);
	h.len[0] = lf0.len[0];
	h.len[1] = static_cast<size_t>(lf0.len[1] + lf1.len[0]);
	h.len[2] = lf1.len[1];
	return h;
}
#endif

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
	/*
	 * The first line at its longest, the second with 16 bytes of text,
	 * 16 of scratch; and at least the 64 bytes of a pair copied whole.
	 */
	lp.fast_room = static_cast<size_t>(lf0.fast_max) + lf1.len[0] + lf1.len[1] + 32;
	if (lp.fast_room < 64)
		lp.fast_room = 64;
	lp.pair_max = static_cast<size_t>(lf0.len[0] + lf0.len[1] + lf1.len[0] + lf1.len[1]) + 32;
#if NUMBER_TEXT_FAST
	lp.pieces = pair_pieces(lf0, lf1);
#endif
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

pair_head
pair_head_of(const line_format &lead, const line_format &lf, const line_pair &lp)
{
	pair_head hd;

	memset(&hd, 0, sizeof hd);
#if NUMBER_TEXT_FAST
	char zero[16];
	size_t z = static_cast<size_t>(fixed_text<false, 6>(zero, 0.0, 6) - zero);
	size_t lead_len = lead.len[0], a = lead_len + lf.len[0];
	size_t b = lf.len[1] + lp.pieces.len[0] + z + lp.pieces.len[1] + z + lp.pieces.len[2];

	if (lead.sig != sig_none || lf.short_prec != 6 || lp.prec != 6 || a > 32 || b > 48)
		return hd;
	memcpy(hd.a, lead.text + lead.at[0], lead_len);
	memcpy(hd.a + lead_len, lf.text + lf.at[0], lf.len[0]);
	char *q = hd.b;
	q = static_cast<char *>(memcpy(q, lf.text + lf.at[1], lf.len[1])) + lf.len[1];
	q = static_cast<char *>(memcpy(q, lp.pieces.text, lp.pieces.len[0])) + lp.pieces.len[0];
	hd.zero_at = static_cast<size_t>(q - hd.b);
	q = static_cast<char *>(memcpy(q, zero, z)) + z;
	q = static_cast<char *>(memcpy(q, lp.pieces.text + 16, lp.pieces.len[1])) + lp.pieces.len[1];
	q = static_cast<char *>(memcpy(q, zero, z)) + z;
	memcpy(q, lp.pieces.text + 32, lp.pieces.len[2]);
	hd.alen = a;
	hd.blen = b;
	hd.fast = true;
#else
	(void)lead;
	(void)lf;
	(void)lp;
#endif
	return hd;
}

int
put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done)
{
	int j = 0;
	char *p = buf;

#if NUMBER_TEXT_FAST
	size_t plen = static_cast<size_t>(t->len);

	/*
	 * Each pair's second line takes the text of the first line before
	 * it where that lies, in buf; the last one is kept in t.
	 */
	if (t->prec == lp.prec && plen <= 16 && size >= lp.fast_room && text_plain()) {
		pair_run r;
		char *lim = buf + size - lp.fast_room;	/* past it, no room for a pair at its longest */
		pair_run_start(r, lp, buf, t->s, plen);
		while (j < n && r.p <= lim && pair_run_put(r, v[j]))
			j++;
		p = r.p;
		if (j > 0)
			keep_text(t, r.prev, r.plen, lp.prec);
		if (p < buf + size)
			*p = '\0';
	}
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
