/*
 * Putting a line: a ready line format with its values, or with the text
 * of a number made once to serve in more than one line.
 */
#ifndef PUT_LINE_H
#define PUT_LINE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "line_format.h"

/*
 * The line of lf with the given values, as snprintf(buf, size, lf.fmt,
 * ...) writes it: the same length and bytes, cut to size - 1 bytes and
 * a NUL when it does not fit, nothing written when size is 0.  -1, with
 * nothing written, when lf does not have the conversions that the
 * call's values are for.  Each number is the fast path's when it can
 * be, and otherwise the whole line is vsnprintf's, with lf.fmt: always
 * on Windows, and on glibc for a finite double of magnitude 2^63 or
 * more, or outside the plain state.  Literal pieces are stored whole and
 * copied as such, by moves of 16 bytes when size has room for them: the
 * bytes past the NUL, within size, are then scratch.  Nothing is written
 * past the NUL when size is less than the line's length + 16.
 */
int put_line(char *buf, size_t size, const line_format &lf);
int put_line(char *buf, size_t size, const line_format &lf, double v);
int put_line(char *buf, size_t size, const line_format &lf, int i, double a, double b);

/*
 * The start of the lines of a format of %d %f %f, kept from one line to
 * the next: its first piece, the text of the last line's %d, and its
 * second piece, at text[0, end), with the last digit at text[unit].  A
 * line whose number is the last + 1 takes it with 1 added to the text,
 * as a batch's result lines, numbered 1, 2, 3 ..., do; any other has it
 * made anew.  Its last two pieces are at hand too, as a held_pieces
 * holds them.  line_head_of makes it for one format, which it serves
 * alone.
 */
struct line_head {
	const line_format *lf;
	bool fast;		/* lf's result lines, with a head of at most 32 bytes */
	int64_t last;		/* the number in text, kept so that only its successor follows it */
	unsigned char unit, end;
	unsigned char len[2];	/* pieces 2 and 3 */
	char text[64];
	char piece[2][16];
};

line_head line_head_of(const line_format &lf);

/*
 * put_line(buf, size, *h.lf, i, a, b), which keeps its start in h: by
 * put_head_line when size is at least text_line_max, a test that folds
 * for a caller's constant size.  It pays: callgrind, 200000 cases a
 * batch, typical 640.5 instructions a case against 645.6, trace 1420.8
 * against 1425.9, long 2013.4 against 2018.5.
 */
int put_head_line(char *buf, line_head &h, int i, double a, double b);

inline int
put_line(char *buf, size_t size, line_head &h, int i, double a, double b)
{
	if (size >= text_line_max)
		return put_head_line(buf, h, i, a, b);
	return put_line(buf, size, *h.lf, i, a, b);
}

/*
 * Whether some put_line takes the lines of a format of signature sig:
 * of no conversion, of one %f (a value's, or a text's below), or of
 * %d %f %f.
 */
constexpr bool
put_line_serves(int sig)
{
	return sig == sig_none || sig == sig_f || sig == sig_dff;
}

/*
 * LINE_FORMAT(fmt) is line_format_of(fmt) for a literal fmt, which does
 * not compile when no put_line takes its lines: the way every format of
 * the program is made, so that a bad one is found where it is written
 * and not as the failure of each line put with it.
 */
template <int sig>
inline line_format
served_format(const char *fmt)
{
	static_assert(put_line_serves(sig), "no put_line serves this line format");
	return line_format_of(fmt);
}

#define LINE_FORMAT(fmt) served_format<format_sig(fmt)>(fmt)

/*
 * A double's text, made once to serve in more than one line: s[0..len),
 * NUL-terminated, as "%.*f" with prec writes it now (the fast path's or
 * the C library's, whose text "%.17f" of -DBL_MAX takes 328 bytes).
 * number_text_of takes prec from 0 to 17; for any other it refuses,
 * with prec and len -1.
 */
enum { number_text_max = 330 };

struct number_text {
	int prec;
	int len;
	char s[number_text_max];
};

void number_text_of(number_text &t, double v, int prec);

/*
 * The line of lf, whose one conversion is a %f of t's precision (or -1,
 * with nothing written), with t's text for it: the bytes snprintf gives
 * for lf.fmt and the value that t was made from, on every platform,
 * since a conversion's text does not depend on the rest of the format.
 * Cut, and its scratch past the NUL, as above.
 */
int put_line(char *buf, size_t size, const line_format &lf, const number_text &t);

/*
 * put_line(buf, size, lf, v), which also keeps v's text in *t, as
 * number_text_of(*t, v, lf.prec[0]) makes it, to serve in another line:
 * -1, with nothing written and t refused, when lf is not a line of one
 * %f.
 */
int put_line_keep(char *buf, size_t size, const line_format &lf, double v, number_text *t);

/* A value for one conversion: a %d's i, a %f's v, or a %f's text t. */
struct line_arg {
	int i;
	double v;
	const number_text *t;
};

/*
 * lf's line with the values a, of at most max bytes, into buf as
 * snprintf leaves it, with no byte written past the NUL: the general
 * way, by the writers of each value, that every put_line takes when
 * its own way does not serve.  Only for values that the fast path
 * writes (fast_value), or texts.
 */
int put_line_args(char *buf, size_t size, const line_format &lf, const line_arg *a, size_t max);

/*
 * The len bytes at s, a number's text with prec decimals just put in a
 * line, kept in t; s has 16 bytes to read.
 */
inline void
keep_text(number_text *t, const char *s, size_t len, int prec)
{
	copy_piece<true>(t->s, s, len);
	if (len > 16)
		memcpy(t->s, s, len);
	t->s[len] = '\0';
	t->len = static_cast<int>(len);
	t->prec = prec;
}

#endif
