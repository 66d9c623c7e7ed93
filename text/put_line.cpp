#include "put_line.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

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

/*
 * lf's line with the values a at p, which has room for it and a NUL,
 * each byte moved exactly; returns the end, where it put the NUL.
 * Without the fast path every value is a text.
 */
static char *
assemble(char *p, const line_format &lf, const line_arg *a)
{
	for (int j = 0; j < lf.nconv; j++) {
		p = put_piece<false>(p, lf, j);
		if (a[j].t != nullptr) {
			size_t len = static_cast<size_t>(a[j].t->len);
			memcpy(p, a[j].t->s, len);
			p += len;
		}
#if NUMBER_TEXT_FAST
		else
			p = lf.prec[j] < 0 ? put_int(p, a[j].i) : put_fixed(p, a[j].v, lf.prec[j]);
#endif
	}
	p = put_piece<false>(p, lf, lf.nconv);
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
		return static_cast<int>(assemble(buf, lf, a) - buf);
	return cut(buf, size, line, static_cast<int>(assemble(line, lf, a) - line));
}

/*
 * Each put_line makes its line in buf by moves of 16 bytes when its
 * pieces and texts are that short and buf has room for 16 more bytes
 * than the longest that the line can be, and otherwise by put_line_args.
 */
int
put_line(char *buf, size_t size, const line_format &lf)
{
	if (lf.sig != sig_none)
		return -1;
	size_t n = lf.at[1];
	if (!lf.short_pieces || size < n + 16)
		return put_line_args(buf, size, lf, nullptr, n);
	memcpy(buf, lf.text, 16);
	buf[n] = '\0';
	return static_cast<int>(n);
}

int
put_line(char *buf, size_t size, const line_format &lf, double v)
{
	if (lf.sig != sig_f)
		return -1;
#if NUMBER_TEXT_FAST
	if (text_plain() && fast_value(v)) {
		size_t max = static_cast<size_t>(lf.fast_max);
		if (!lf.short_pieces || size < max + 16) {
			line_arg a = {0, v, nullptr};
			return put_line_args(buf, size, lf, &a, max);
		}
		char *e = put_piece<true>(buf, lf, 0);
		e = put_fixed(e, v, lf.prec[0]);
		e = put_piece<true>(e, lf, 1);
		*e = '\0';
		return static_cast<int>(e - buf);
	}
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
	if (text_plain() && fast_value(a) && fast_value(b)) {
		size_t max = static_cast<size_t>(lf.fast_max);
		if (!lf.short_pieces || size < max + 16) {
			line_arg args[3] = {{i, 0.0, nullptr}, {0, a, nullptr}, {0, b, nullptr}};
			return put_line_args(buf, size, lf, args, max);
		}
		char *e = put_piece<true>(buf, lf, 0);
		e = put_int(e, i);
		e = put_piece<true>(e, lf, 1);
		e = put_fixed(e, a, lf.prec[1]);
		e = put_piece<true>(e, lf, 2);
		e = put_fixed(e, b, lf.prec[2]);
		e = put_piece<true>(e, lf, 3);
		*e = '\0';
		return static_cast<int>(e - buf);
	}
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
 * cases of bench/side_by_side.sh's typical batch, 776 instructions a
 * case with it and 833 without, and some 2 % more time without.
 */
int
put_line(char *buf, size_t size, const line_format &lf, int i, double a, double b)
{
#if NUMBER_TEXT_FAST
	if (lf.result_shape && size >= text_line_max && text_plain()) {
		char *e = put_piece<true>(buf, lf, 0);
		e = put_int(e, i);
		e = fixed_text<true, 3>(put_piece<true>(e, lf, 1), a, 3);
		if (e == nullptr)
			return put_dff(buf, text_line_max, lf, i, a, b);
		e = fixed_text<true, 12>(put_piece<true>(e, lf, 2), b, 12);
		if (e == nullptr)
			return put_dff(buf, text_line_max, lf, i, a, b);
		return static_cast<int>(put_piece<true>(e, lf, 3) - buf);
	}
#endif
	return put_dff(buf, size, lf, i, a, b);
}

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
	size_t n0 = lf.at[1], len = static_cast<size_t>(t.len), n = lf.at[2] + len;

	if (t.prec != lf.short_prec || len > 16 || size < n + 16) {
		if (lf.sig != sig_f || t.prec != lf.prec[0] || t.len < 0)
			return -1;
		line_arg a = {0, 0.0, &t};
		return put_line_args(buf, size, lf, &a, n);
	}
	memcpy(buf, lf.text, 16);
	memcpy(buf + n0, t.s, 16);
	memcpy(buf + n0 + len, lf.text + n0, 16);
	buf[n] = '\0';
	return static_cast<int>(n);
}

int
put_line_keep(char *buf, size_t size, const line_format &lf, double v, number_text *t)
{
#if NUMBER_TEXT_FAST
	size_t max = static_cast<size_t>(lf.fast_max);

	if (lf.short_prec >= 0 && size >= max + 32 && text_plain() && fast_value(v)) {
		char *s = put_piece<true>(buf, lf, 0), *e = put_fixed(s, v, lf.short_prec);
		size_t len = static_cast<size_t>(e - s);
		e = put_piece<true>(e, lf, 1);
		*e = '\0';
		keep_text(t, s, len, lf.short_prec);
		return static_cast<int>(e - buf);
	}
#endif
	if (lf.sig != sig_f) {
		refuse_text(*t);
		return -1;
	}
	number_text_of(*t, v, lf.prec[0]);
	return put_line(buf, size, lf, *t);
}
