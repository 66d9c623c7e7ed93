#include "put_line.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "assemble.h"
#include "fixed.h"
#include "printf_like.h"
#include "text_state.h"

#include "mingw_stdio.h"

/*
 * The line of n bytes at line, as snprintf leaves it in buf when size
 * is too small: cut to size - 1 bytes and a NUL.  Returns n.
 */
static int
cut(char *buf, size_t size, const char *line, int n)
{
	if (size > 0) {
		size_t len = static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
		memcpy(buf, line, len);
		buf[len] = '\0';
	}
	return n;
}

/* A line by the C library, with its length, as vsnprintf gives it. */
PRINTF_LIKE(3, 4)
static int
library_line(char *buf, size_t size, const char *fmt, ...)
{
	va_list ap;
	int n;

	va_start(ap, fmt);
	n = vsnprintf(buf, size, fmt, ap);
	va_end(ap);
	return n;
}

/* The line ending at e, in buf: its NUL put, and its length. */
static inline int
finish(char *buf, char *e)
{
	*e = '\0';
	return static_cast<int>(e - buf);
}

/*
 * lf's line with the values a at p, which has room for it and a NUL,
 * each byte moved exactly; returns the end, where it put the NUL.
 * Without the fast path every value is a text.
 */
static char *
assemble_args(char *p, const line_format &lf, const line_arg *a)
{
	static_assert(line_conv_max == 3, "a way for each count of conversions");
	switch (lf.nconv) {
	case 0:
		p = assemble<false>(p, lf, 0);
		break;
	case 1:
		p = assemble<false>(p, lf, 0, any_conv{a[0]});
		break;
	case 2:
		p = assemble<false>(p, lf, 0, any_conv{a[0]}, any_conv{a[1]});
		break;
	default:
		p = assemble<false>(p, lf, 0, any_conv{a[0]}, any_conv{a[1]}, any_conv{a[2]});
		break;
	}
	*p = '\0';
	return p;
}

/*
 * Made in buf when it fits, and otherwise in room of its own, and cut.
 * The puts whose lines may not fit, or whose pieces are long, come
 * here, out of line, so that the others need no room but the caller's.
 */
NOINLINE int
put_line_args(char *buf, size_t size, const line_format &lf, const line_arg *a, size_t max)
{
	char line[text_line_max];

	if (size > max)
		return static_cast<int>(assemble_args(buf, lf, a) - buf);
	return cut(buf, size, line, static_cast<int>(assemble_args(line, lf, a) - line));
}

/*
 * The values c for put_line_args, of at most max bytes.  Their array is
 * made here, out of line: in put_fast, its stack guard cost each fast
 * line 9 instructions (callgrind, put_line of the trace's
 * "-------------\n": 15 without it, 24 with).
 */
template <class... C>
static NOINLINE int
put_slow(char *buf, size_t size, const line_format &lf, size_t max, C... c)
{
	const line_arg a[sizeof...(C) + 1] = {c.arg()...};

	return put_line_args(buf, size, lf, a, max);
}

/*
 * Each put_line makes its line in buf by moves of 16 bytes when its
 * pieces and texts are that short and buf has room for 16 more bytes
 * than the longest that the line can be, and otherwise by put_line_args.
 * put_fast is that choice for the values of the fast path's writers.
 */
template <class... C>
static inline int
put_fast(char *buf, size_t size, const line_format &lf, const C &...c)
{
	size_t max = static_cast<size_t>(lf.fast_max);

	if (!lf.short_pieces || size < max + 16)
		return put_slow(buf, size, lf, max, c...);
	return finish(buf, assemble<true>(buf, lf, 0, c...));
}

int
put_line(char *buf, size_t size, const line_format &lf)
{
	if (lf.sig != sig_none)
		return -1;
	return put_fast(buf, size, lf);
}

int
put_line(char *buf, size_t size, const line_format &lf, double v)
{
	if (lf.sig != sig_f)
		return -1;
#if NUMBER_TEXT_FAST
	if (text_plain() && fast_value(v))
		return put_fast(buf, size, lf, fixed_conv<false, any_prec>{v});
#endif
	return library_line(buf, size, lf.fmt, v);
}

/* put_line of a %d %f %f line, for any size and state. */
static NOINLINE int
put_dff(char *buf, size_t size, const line_format &lf, int i, double a, double b)
{
	if (lf.sig != sig_dff)
		return -1;
#if NUMBER_TEXT_FAST
	if (text_plain() && fast_value(a) && fast_value(b))
		return put_fast(buf, size, lf, int_conv{i}, fixed_conv<false, any_prec>{a},
		    fixed_conv<false, any_prec>{b});
#endif
	return library_line(buf, size, lf.fmt, i, a, b);
}

/*
 * A result line with size of text_line_max or more, in the plain state,
 * is made here by one move of 16 bytes for each piece, the last with
 * the NUL after it, and writers inlined that call nothing, so that no
 * register needs saving for them.  Any such line, its NUL included,
 * fits in text_line_max bytes, and its scratch too when the writers
 * take it, so that when they do not, put_dff makes the same bytes with
 * that size; any other line is put_dff's.  It pays: callgrind, 200000
 * cases of bench/side_by_side.sh's typical batch, 785 instructions a
 * case with it and 824 without, and some 2-3 % more time without.
 */
int
put_line(char *buf, size_t size, const line_format &lf, int i, double a, double b)
{
#if NUMBER_TEXT_FAST
	if (lf.result_shape && size >= text_line_max && text_plain()) {
		char *e = assemble<true>(buf, lf, 0, int_conv{i}, fixed_conv<true, 3>{a},
		    fixed_conv<true, 12>{b});
		if (e == nullptr)
			return put_dff(buf, text_line_max, lf, i, a, b);
		return static_cast<int>(e - buf);
	}
#endif
	return put_dff(buf, size, lf, i, a, b);
}

/*
 * A head's last: its number i when i >= 0, which i + 1 follows, and
 * i - 2^32 for a negative i, which no int follows; no_number at first.
 */
constexpr int64_t no_number = INT64_MIN;

line_head
line_head_of(const line_format &lf)
{
	line_head h;

	memset(&h, 0, sizeof h);
	h.lf = &lf;
	h.fast = lf.result_shape && lf.len[0] + int_max_len + lf.len[1] <= 32;
	h.last = no_number;
	for (int j = 0; j < 2; j++) {
		h.len[j] = lf.len[j + 2];
		memcpy(h.piece[j], lf.text + lf.at[j + 2], 16);
	}
	return h;
}

#if NUMBER_TEXT_FAST
inline int64_t
head_last(int i)
{
	return i >= 0 ? i : i - (int64_t{1} << 32);
}

/* The number in h's text, from its last. */
inline int
head_number(const line_head &h)
{
	return static_cast<int>(h.last >= 0 ? h.last : h.last + (int64_t{1} << 32));
}

/*
 * h's start for the number i, when its last digit does not take the 1:
 * the carry into its digits when i is the last + 1 and they are not all
 * 9s, and otherwise its pieces and i's text made anew.
 */
static void
renew_head(line_head &h, int i)
{
	const line_format &lf = *h.lf;
	char *t = h.text;

	if (!(int64_t{i} - 1 == h.last && carry_digits(t + lf.len[0], t + h.unit + 1))) {
		char *p = put_int(put_piece<true>(t, lf, 0), i);
		h.unit = static_cast<unsigned char>(p - 1 - t);
		h.end = static_cast<unsigned char>(put_piece<true>(p, lf, 1) - t);
	}
	h.last = head_last(i);
}

/* The last two pieces of h's format, for assemble, with writers of their own precision. */
template <bool fast>
inline char *
put_piece(char *p, const line_head &h, int j)
{
	memcpy(p, h.piece[j - 2], 16);
	return p + h.len[j - 2];
}

inline int
conv_prec(const line_head &, int)
{
	return any_prec;
}

/*
 * The rest of a result line from p on, where the conversion j (1 or 2)
 * goes, after h's start, with all the writers, out of line; or the
 * whole line by put_dff when a value is not the fast path's.  The
 * result, which on the typical batch is 10 or more in one case of 27,
 * goes by the leaf writer first: callgrind, 200000 cases, 639.7
 * instructions a case against 640.5.
 */
static NOINLINE int
put_rest(char *buf, char *p, const line_head &h, int j, double a, double b)
{
	if (!fast_value(a) || !fast_value(b))
		return put_dff(buf, text_line_max, *h.lf, head_number(h), a, b);
	if (j == 1)
		p = put_piece<true>(put_fixed3(p, a), h, 2);
	char *e = fixed_text<true, 12>(p, b, 12);
	return static_cast<int>(assemble<true>(e != nullptr ? e : put_fixed12(p, b), h, 3) - buf);
}

/*
 * The result line in buf from h's start: by fixed_unit's writers, and
 * otherwise by a tail call of put_rest.
 */
static inline int
put_from_head(char *buf, const line_head &h, double a, double b)
    __attribute__((always_inline));

static inline int
put_from_head(char *buf, const line_head &h, double a, double b)
{
	memcpy(buf, h.text, 32);
	char *p = buf + h.end;
	char *e = fixed_unit<3>(p, a);
	if (e == nullptr)
		return put_rest(buf, p, h, 1, a, b);
	p = put_piece<true>(e, h, 2);
	e = fixed_unit<12>(p, b);
	if (e == nullptr)
		return put_rest(buf, p, h, 2, a, b);
	return static_cast<int>(put_piece<true>(e, h, 3) - buf);
}

/* renew_head, and then the line: a tail call of the line's own way. */
static NOINLINE int
put_renewed(char *buf, line_head &h, int i, double a, double b)
{
	renew_head(h, i);
	return put_from_head(buf, h, a, b);
}

/*
 * A result line as put_line makes it, with h's start moved as 32
 * bytes: a batch's line numbers, one more each line, cost an add to a
 * digit in place of their text.  Every call that it makes is a tail
 * call, so that it saves no register: the first look at the text state
 * (text_plain) is left to the general way.  Callgrind, 200000 cases of
 * the typical batch: 657.7 instructions a case with the head against
 * 674.1 by the format's own put_line, and 650.3 with fixed_unit and
 * tail calls alone; the trace batch 1429.6 against 1456.3, the long
 * 2023.4 against 2050.1.
 */
int
put_head_line(char *buf, line_head &h, int i, double a, double b)
{
	if (h.fast && text_batch_plain > 0) {
		if (int64_t{i} - 1 != h.last || h.text[h.unit] == '9')
			return put_renewed(buf, h, i, a, b);
		h.text[h.unit]++;
		h.last = i;
		return put_from_head(buf, h, a, b);
	}
	return put_line(buf, text_line_max, *h.lf, i, a, b);
}
#else
int
put_head_line(char *buf, line_head &h, int i, double a, double b)
{
	return put_line(buf, text_line_max, *h.lf, i, a, b);
}
#endif

/* t refused: no text, of no precision. */
static void
refuse_text(number_text &t)
{
	t.s[0] = '\0';
	t.prec = t.len = -1;
}

void
number_text_of(number_text &t, double v, int prec)
{
#if NUMBER_TEXT_FAST
	if (prec >= 0 && prec <= 17 && text_plain() && fast_value(v)) {
		char *end = put_fixed(t.s, v, prec);
		*end = '\0';
		t.prec = prec;
		t.len = static_cast<int>(end - t.s);
		return;
	}
#endif
	refuse_text(t);
	if (prec < 0 || prec > 17)
		return;
	t.prec = prec;
	t.len = library_line(t.s, sizeof t.s, "%.*f", prec, v);
}

int
put_line(char *buf, size_t size, const line_format &lf, const number_text &t)
{
	size_t len = static_cast<size_t>(t.len), n = lf.at[2] + len;

	if (t.prec != lf.short_prec || len > 16 || size < n + 16) {
		if (lf.sig != sig_f || t.prec != lf.prec[0] || t.len < 0)
			return -1;
		line_arg a = {0, 0.0, &t};
		return put_line_args(buf, size, lf, &a, n);
	}
	return finish(buf, assemble<true>(buf, lf, 0, text_conv{t.s, len}));
}

int
put_line_keep(char *buf, size_t size, const line_format &lf, double v, number_text *t)
{
#if NUMBER_TEXT_FAST
	size_t max = static_cast<size_t>(lf.fast_max);

	if (lf.short_prec >= 0 && size >= max + 32 && text_plain() && fast_value(v)) {
		char *s, *se, *e = assemble<true>(buf, lf, 0,
		    kept(fixed_conv<false, any_prec>{v}, &s, &se));
		int n = finish(buf, e);
		keep_text(t, s, static_cast<size_t>(se - s), lf.short_prec);
		return n;
	}
#endif
	if (lf.sig != sig_f) {
		refuse_text(*t);
		return -1;
	}
	number_text_of(*t, v, lf.prec[0]);
	return put_line(buf, size, lf, *t);
}
