/*
 * A printf format made ready for put_line: its literal pieces stored
 * once, and its conversions.
 */
#ifndef LINE_FORMAT_H
#define LINE_FORMAT_H

#include <stddef.h>
#include <string.h>

#include "digits.h"

/*
 * Room for any line the program formats, its NUL included.  The longest
 * is a result line whose x and result are near -DBL_MAX: 663 bytes with
 * its '\n', since "%.12lf" of -DBL_MAX takes 323 and "%lf" 317.
 */
enum { text_line_max = 1024 };

/*
 * A printf format made ready once, so that each line is put with no
 * look at the format's bytes: its literal pieces, "%%" as '%', back to
 * back, and its conversions.  The caller keeps the format literal, its
 * one source, and makes the ready form of it once (at static
 * initialization, or at first use).  line_format_of takes the formats
 * that format_sig below takes, and refuses any other (sig is then 0),
 * which every put_line then refuses.
 */
enum { line_conv_max = 3, line_text_max = 128 };

struct line_format {
	const char *fmt;	/* the format itself, for the C library */
	int sig;		/* the kinds of the conversions; 0: refused */
	int nconv;		/* conversions */
	int fast_max;		/* the longest line with |v| < 2^63, NUL excluded */
	bool short_pieces;	/* each piece at most 16 bytes */
	signed char short_prec;	/* one %f with short pieces: its precision; else -2 */
	signed char prec[line_conv_max];	/* each %f's precision; -1: %d */
	unsigned char at[line_conv_max + 2];	/* piece j: text[at[j], at[j+1]) */
	unsigned char len[line_conv_max + 1];	/* piece j's length, at[j+1] - at[j] */
	char text[line_text_max + 16];	/* and room to read 16 bytes of each */
	/*
	 * A result line, of "%d", "%.3f" and "%.12f" with short pieces and
	 * a last one below 16 bytes, so that the NULs after it in text end
	 * the line, which put_line makes with writers of its own when size
	 * is at least text_line_max.
	 */
	bool result_shape;
};

line_format line_format_of(const char *fmt);

/*
 * The kinds of conversion in line_format::sig, two bits each, after a
 * leading 1: a format's signature.
 */
enum { kind_int = 1, kind_fixed = 2 };
constexpr int sig_none = 1;
constexpr int sig_f = sig_none << 2 | kind_fixed;
constexpr int sig_dff = ((sig_none << 2 | kind_int) << 2 | kind_fixed) << 2 | kind_fixed;

/*
 * What a format may hold, in one place: the parse below, which the
 * compiler runs on a literal (put_line.h's LINE_FORMAT), and
 * line_format_of at run time before it lays out the pieces.  It takes
 * literal text, "%%", "%d" (an int), and "%f", "%lf", "%.Nf" and
 * "%.Nlf" (a double; N decimal digits, the precision, at most 17): at
 * most line_conv_max conversions and line_text_max bytes of literal
 * text, each "%%" one.  Each function is one return, as C++11 wants of
 * a constexpr one; f is the text just past a conversion's '%'.
 */

/* n and then the digits at f as a number, or any number past 17 once it passes 17. */
constexpr int
digits_value(const char *f, int n)
{
	return n > 17 || !is_digit(*f) ? n : digits_value(f + 1, n * 10 + (*f - '0'));
}

/* The end of the digits at f. */
constexpr const char *
digits_end(const char *f)
{
	return is_digit(*f) ? digits_end(f + 1) : f;
}

/* The precision of the conversion at f: -1 for a %d. */
constexpr int
format_prec(const char *f)
{
	return *f == 'd' ? -1 : *f == '.' ? digits_value(f + 1, 0) : 6;
}

/* The end of the "f" or "lf" at f, or null. */
constexpr const char *
double_end(const char *f)
{
	return f[*f == 'l'] == 'f' ? f + (*f == 'l') + 1 : nullptr;
}

/* The end of the conversion at f, or null when a format may not hold it. */
constexpr const char *
conv_end(const char *f)
{
	return *f == 'd' ? f + 1 : *f != '.' ? double_end(f) :
	    is_digit(f[1]) && format_prec(f) <= 17 ? double_end(digits_end(f + 1)) : nullptr;
}

/*
 * The signature of the format from f on, after conversions of
 * signature sig, nconv of them, and len bytes of literal text: 0 when
 * it is refused.
 */
constexpr int
format_sig_from(const char *f, int sig, int nconv, int len)
{
	return len > line_text_max ? 0 :
	    *f == '\0' ? sig :
	    *f != '%' ? format_sig_from(f + 1, sig, nconv, len + 1) :
	    f[1] == '%' ? format_sig_from(f + 2, sig, nconv, len + 1) :
	    nconv == line_conv_max || conv_end(f + 1) == nullptr ? 0 :
	    format_sig_from(conv_end(f + 1), sig << 2 | (f[1] == 'd' ? kind_int : kind_fixed),
		nconv + 1, len);
}

/* The signature of the format fmt, or 0 when it is refused. */
constexpr int
format_sig(const char *fmt)
{
	return format_sig_from(fmt, sig_none, 0, 0);
}

/* The widest text of a conversion on the fast path: INT_MIN; a sign, 19 digits, a point. */
constexpr int int_max_len = 11;
constexpr int fixed_max_len = 21;

/*
 * n bytes from s to d.  When fast, n <= 16 and d has room for 16: one
 * move of 16 bytes, which also reads s[n, 16) and writes d[n, 16).
 * The other way is the slow path's, where a move of each length to 16
 * of its own saves nothing measurable.
 */
template <bool fast>
inline void
copy_piece(char *d, const char *s, size_t n)
{
	if (fast)
		memcpy(d, s, 16);
	else
		memcpy(d, s, n);
}

/* Piece j of lf's literal text at p; returns the end. */
template <bool fast>
inline char *
put_piece(char *p, const line_format &lf, int j)
{
	size_t n = lf.len[j];

	copy_piece<fast>(p, lf.text + lf.at[j], n);
	return p + n;
}

#endif
