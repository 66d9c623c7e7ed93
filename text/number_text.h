/*
 * The text of numbers: the one place where the program's lines are
 * formatted and its real numbers read.
 *
 * The bytes are always those of the C library: format_line and put_line
 * give what snprintf gives, read_real what strtod says.  With glibc, on
 * a target with 128-bit integers that does double arithmetic in double,
 * a fast path does the common cases with code of its own, proven to
 * agree with glibc's: an exact fixed-point writer, and an exact reader
 * of short decimals (Clinger's fast path).  Everywhere else, and in
 * particular with MinGW, which must keep msvcrt's text, the numbers are
 * plain vsnprintf and strtod.
 *
 * The fast path also steps aside, to the C library, when the process is
 * not in the state it is proven for: a decimal point other than '.'
 * (LC_NUMERIC) or a rounding mode other than to nearest, both of which
 * change what printf and strtod give.  That state is looked at once a
 * batch, by text_begin_batch, or at the first number of the process:
 * a caller that changes the locale or the rounding mode starts a new
 * batch before its next number, and again after it changes them back.
 *
 * The fixed-point writer.  A finite double v with |v| < 2^63 is
 * ±m 2^-k exactly, with m < 2^53 its significand (hidden bit included)
 * and k = 1075 - its biased exponent (1074 for a subnormal), k >= -10.
 * Its text with p <= 17 decimals is the integer part i in full, and the
 * fraction f rounded to p digits, to nearest with ties to the even last
 * digit, as glibc rounds the exact binary value in that mode.  The
 * common case, 2^-11 <= |v| < 2^63, has k <= 63, so that f has at most
 * 63 bits: i is |v| truncated to a 64-bit integer, f = |v| - i exactly
 * (Sterbenz: i <= |v| < 2i when i >= 1), and F = f 2^64 is 2 (f 2^63)
 * converted, exactly, as f 2^63 is an integer below 2^63.  Each 64 x 64
 * -> 128-bit product of F by 100 (by 10 first, for odd p) has the next
 * two digits of f as its high word and the exact rest as its low word,
 * the new F; after the last, the digits are q = floor(f 10^p) and the
 * low word L = (f 10^p - q) 2^64.  q rounds up when L > 2^63, and at the
 * tie L = 2^63 when its last digit (q's, or i's for p = 0) is odd; a
 * |v| < 2^-t, where 10^p <= 2^(t-1), has f 10^p < 1/2 and q = 0.  When
 * the last two digits (one for p = 1) round up to 100 (10), they are
 * written 00 (0) and the 1 carried into the text before them, digit by
 * digit from the last, past the '.'.  When those digits are all 9s, and
 * for the other |v|, the text is made anew from a product of m and 10^p:
 *   - k <= 0: v is the integer i = m 2^-k < 2^63, and f = 0.
 *   - 1 <= k <= 64: i = m >> k, and F = m << (64 - k) mod 2^64; F 10^p
 *     is one 128-bit product, whose high word is q and low word L.
 *   - 64 <= k <= 127 (|v| < 2^-11, i = 0): m 10^p < 2^53 10^17 < 2^110,
 *     and q is that product shifted right by k, with the rest masked
 *     off and compared with 2^(k-1).
 *   - k >= 128: |v| < 2^-75, so f 10^17 < 2^-18 < 1/2 and q = 0.
 * A round up to 10^p carries into i, which stays at most 2^63.  The
 * digits of q, and of any integer below 10^10, are those of a 64-bit
 * fixed-point fraction, peeled two at a time by the same products by
 * 100 (put_exact proves it), and come from a table of "00" to "99".
 * The sign is the sign bit's, as glibc prints it: "-0.000" for -0 and
 * for a negative that rounds to 0, "-nan" for a NaN with its sign bit
 * set, whatever its payload; infinities and NaN are "inf" and "nan" at
 * any precision.  A finite |v| >= 2^63 is the C library's.
 *
 * Only C headers here: with MinGW a C++ library header would switch the
 * formatted streams to MinGW's own.
 */
#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "printf_like.h"

/*
 * Room for any line the program formats, its NUL included.  The longest
 * is a result line whose x and result are near -DBL_MAX: 663 bytes with
 * its '\n', since "%.12lf" of -DBL_MAX takes 323 and "%lf" 317.
 */
enum { text_line_max = 1024 };

/*
 * Looks at the decimal point and the rounding mode, which then hold for
 * every number until the next call: a batch calls it once, before its
 * first number.  Without it the first number of the process looks.  The
 * answer is the process's, for one thread that formats and reads.
 */
void text_begin_batch(void);

/*
 * Formats like snprintf(buf, size, fmt, ...) and returns the same length;
 * buf is always NUL-terminated when size > 0, and untouched when it is 0.
 * A format that line_format_of takes is made ready at each call and
 * written by put_line's writers, with nothing written past the NUL; a
 * line with a double of magnitude 2^63 or more, and any other format,
 * is vsnprintf's.  The fast path allocates no memory.
 */
PRINTF_LIKE(3, 4)
int format_line(char *buf, size_t size, const char *fmt, ...);
PRINTF_LIKE(3, 0)
int vformat_line(char *buf, size_t size, const char *fmt, va_list ap);

/*
 * A printf format made ready once, so that each line is put with no
 * look at the format's bytes: its literal pieces, "%%" as '%', back to
 * back, and its conversions.  The caller keeps the format literal, its
 * one source, and makes the ready form of it once (at static
 * initialization, or at first use).  line_format_of takes literal
 * text, "%%", "%d" (an int), and "%f", "%lf", "%.Nf" and "%.Nlf" (a
 * double; N decimal digits, the precision, at most 17): at most
 * line_conv_max conversions and line_text_max bytes of literal text.
 * It refuses any other format (sig is then 0), which every put_line
 * then refuses.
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
	char text[line_text_max + 16];	/* and room to read 16 bytes of each */
	/*
	 * A d3f12 line, of "%d", "%.3f" and "%.12f" with short pieces and a
	 * last one below 16 bytes, which put_line makes with writers of its
	 * own when size > d3f12_least (SIZE_MAX for any other line): its
	 * pieces, each the first len[j] bytes of its 16, then NULs.
	 */
	size_t d3f12_least;
	unsigned char len[line_conv_max + 1];
	char piece[line_conv_max + 1][16];
};

line_format line_format_of(const char *fmt);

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
 * put_line(buf, size, lf, v), which also makes *t as number_text_of(*t,
 * v, lf.prec[0]) does, for v's text to serve in another line: -1, with
 * nothing written and t refused, when lf is not a line of one %f.
 */
int put_line(char *buf, size_t size, const line_format &lf, double v, number_text *t);

/*
 * Two formats of one %f each, made ready to be put back to back as a
 * pair: the first line with a value, whose text is kept, the second with
 * a text.  Made once, like a line_format, from the two, which it refers
 * to and which must outlive it.  When both are short and of 6 decimals,
 * the pair is three pieces of at most 16 bytes: the first format's text
 * before its %f, then its text after it with the second's before its
 * %f, then the second's after it.
 */
struct line_pair {
	const line_format *lf0, *lf1;
	signed char prec;	/* both lines' precision, 6, on the short way; -2: none */
	unsigned char len[3];	/* the pieces' lengths */
	size_t fast_room;	/* the room the short way needs */
	char piece[3][16];
};

line_pair line_pair_of(const line_format &lf0, const line_format &lf1);

/*
 * Two lines back to back in buf: put_line(buf, size, *lp.lf0, v, t0),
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
 */
int put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done);

/*
 * The real number that the whole token s[0..n) spells, into *v: true when
 * the token converts in full, exactly as strtod(s, &end) with
 * end == s + n would say, with the same value.  s[n] must be '\0'; a NUL
 * byte before n makes the token not a number, and so does the empty
 * token (n == 0).  *v is set only when the result is true.  A plain
 * decimal (an optional sign, digits with an optional '.', an optional
 * exponent below 10^4) is read on the fast path when it is 0, or when its
 * digits, the integer part's leading zeros aside, number at most 19 and
 * make at most 2^53 and its decimal scale is within 22 of 0: the digits
 * and the power of ten are then exact doubles, and their product or
 * quotient is rounded once, as strtod rounds.  Anything else is
 * strtod's, so values and refusals never differ.  On Windows a token may
 * hold only digits, signs, '.', and e, E, d or D (msvcrt reads a d
 * exponent as e): msvcrt's strtod passes over some other bytes.  errno
 * is not meaningful afterwards.
 */
bool read_real(const char *s, size_t n, double *v);

/*
 * A plain decimal as scan_decimal finds it: an optional sign, then digits
 * with at most one '.'.  w is the digits' value modulo 2^64; digits
 * counts them all, frac those after the '.'.
 */
struct decimal_scan {
	uint64_t w;
	size_t digits, frac;
	bool neg, point;
};

/*
 * Scans the plain decimal at the start of p and returns where it stops:
 * at the first byte, after the sign, that is neither a digit nor the
 * first '.'.  The bytes must end with one that stops it, a NUL say.
 */
inline const char *
scan_decimal(const char *p, decimal_scan &d)
{
	const char *q, *f;
	uint64_t c, w = 0;

	d.neg = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	for (q = p; (c = static_cast<unsigned char>(*p) - uint64_t{'0'}) < 10; p++)
		w = w * 10 + c;
	d.point = *p == '.';
	d.frac = 0;
	if (d.point) {
		for (f = ++p; (c = static_cast<unsigned char>(*p) - uint64_t{'0'}) < 10; p++)
			w = w * 10 + c;
		d.frac = static_cast<size_t>(p - f);
	}
	d.w = w;
	d.digits = static_cast<size_t>(p - q) - d.point;
	return p;
}

/* 10^k, exact, for k <= 19. */
extern const uint64_t text_pow10_u64[20];

/* The 8 bytes at p, the first in the lowest byte. */
inline uint64_t
load8(const char *p)
{
	uint64_t v;

	memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	v = __builtin_bswap64(v);
#endif
	return v;
}

const uint64_t bytes_01 = 0x0101010101010101;

/*
 * The top bit of each byte of v that is not an ASCII digit, exact up to
 * the first such byte.  A byte b, as x = b ^ '0', is a digit when x < 10:
 * x + 0x76 then has its top bit clear, and so has x.  A carry out of a
 * byte of x above 0x89 spoils only the bytes after it, which is not a
 * digit.
 */
inline uint64_t
nondigits(uint64_t v)
{
	uint64_t x = v ^ bytes_01 * '0';

	return ((x + bytes_01 * 0x76) | x) & bytes_01 * 0x80;
}

/*
 * The value of the n digits, 1 to 8, at the start of v: moved to its top,
 * with zeros before them, and paired by products, as tens and units,
 * hundreds and thousands; up to 4 digits, in the low 32 bits.
 */
inline uint64_t
digits_value(uint64_t v, size_t n)
{
	if (n <= 4) {
		uint32_t u = static_cast<uint32_t>(v << (32 - 8 * n)) & 0x0f0f0f0f;

		u = u * (10 << 8 | 1) >> 8;
		return (u & 0x00ff00ff) * (100 << 16 | 1) >> 16;
	}
	v = (v << (64 - 8 * n)) & bytes_01 * 0x0f;
	v = v * (10 << 8 | 1) >> 8;
	v = (v & 0x00ff00ff00ff00ff) * (100 << 16 | 1) >> 16;
	return (v & 0x0000ffff0000ffff) * (uint64_t{10000} << 32 | 1) >> 32;
}

/*
 * The run of digits at the start of p, up to 8 of them, from one load:
 * returns how many, and w times 10 to that plus their value.
 */
inline size_t
digit_run(const char *p, uint64_t &w)
{
	uint64_t v = load8(p), m = nondigits(v);
	size_t n = m == 0 ? 8 : static_cast<size_t>(__builtin_ctzll(m)) >> 3;

	if (n == 0)
		return 0;
	w = w * text_pow10_u64[n] + digits_value(v, n);
	return n;
}

/*
 * scan_decimal, 8 digits at a time: the same scan, of bytes of which 8
 * can be loaded at each one it reads.
 */
inline const char *
scan_decimal_wide(const char *p, decimal_scan &d)
{
	const char *q;
	uint64_t w = 0;
	size_t n;

	d.neg = *p == '-';
	if (*p == '-' || *p == '+')
		p++;
	q = p;
	do
		p += n = digit_run(p, w);
	while (n == 8);
	d.point = *p == '.';
	d.frac = 0;
	if (d.point) {
		const char *f = ++p;
		do
			p += n = digit_run(p, w);
		while (n == 8);
		d.frac = static_cast<size_t>(p - f);
	}
	d.w = w;
	d.digits = static_cast<size_t>(p - q) - d.point;
	return p;
}

/*
 * The digits of the decimal that scan_decimal read from s into d, less
 * the integer part's leading zeros: w is exact when they are at most 19.
 */
inline size_t
decimal_sig(const char *s, const decimal_scan &d)
{
	size_t z = 0;

	if (*s == '-' || *s == '+')
		s++;
	while (s[z] == '0')
		z++;
	return d.digits - z;
}

/*
 * 1 while read_real's fast path is on: with glibc, in the state it is
 * proven for, as text_begin_batch or the first number found it; 0 when it
 * is off, -1 before the first look and without a fast path.
 */
extern int text_batch_plain;

/* 10^k, exact, as doubles for k <= 22. */
extern const double text_pow10[23];

/*
 * The value of a decimal with digits w (sig of them, leading zeros aside)
 * times 10^scale, with the sign neg, into *v, when it is exact on read_real's
 * fast path (Clinger's): w <= 2^53, sig <= 19, and |scale| <= 22 unless w
 * is 0.  w and 10^|scale| are then exact doubles, and their product or
 * quotient is rounded once, as strtod rounds to nearest.  False for any
 * other; the caller then reads the text with read_real.  Only when
 * text_batch_plain is 1 is the value strtod's.
 */
inline bool
decimal_exact(uint64_t w, size_t sig, long scale, bool neg, double *v)
{
	double d;

	if (sig > 19 || w > uint64_t{1} << 53)
		return false;
	d = static_cast<double>(w);
	if (w != 0) {
		if (scale < -22 || scale > 22)
			return false;
		d = scale >= 0 ? d * text_pow10[scale] : d / text_pow10[-scale];
	}
	*v = neg ? -d : d;
	return true;
}

/*
 * decimal_exact of d with scale -frac, for a scan of at most 19 digits
 * and w <= 2^53: the scale is then within 22, and 0 divided by 10^frac
 * is 0, so that neither needs a test.
 */
inline double
decimal_fraction(const decimal_scan &d)
{
	double x = static_cast<double>(d.w) / text_pow10[d.frac];

	return d.neg ? -x : x;
}

/*
 * The value of a whole token that scan_decimal read in full, with a
 * digit, from its scan d alone: true, with *v set, when it is
 * read_real's on its fast path.  False: read_real reads the token (and
 * always for more than 19 digits, which only the text can tell apart).
 */
inline bool
fast_decimal(const decimal_scan &d, double *v)
{
	if (text_batch_plain <= 0 || d.digits > 19 || d.w > uint64_t{1} << 53)
		return false;
	*v = decimal_fraction(d);
	return true;
}

/*
 * The real number at the start of p, into *v, when it is read_real's on
 * its fast path from a scan alone: a plain decimal of 1 to 15 digits,
 * less than 10^15 and so an exact double, with an optional exponent of
 * 1 to 4 digits, whose value decimal_exact gives, or "inf" after an
 * optional sign.  Returns the end of it, which read_real's token must
 * end at too; null for any other: read_real then reads the token.  *v
 * may be set either way.  Only when text_batch_plain is 1 is the value
 * read_real's.  The bytes are scan_decimal's.  Fields this short are
 * scanned faster a byte at a time than 8 at a time.
 */
inline const char *short_real(const char *p, double *v) __attribute__((always_inline));

inline const char *
short_real(const char *p, double *v)
{
	decimal_scan d;
	const char *s = scan_decimal(p, d);
	long e = 0, c;
	size_t n;
	bool eneg;

	if (d.digits - 1 >= 15) {
		if (d.digits != 0 || d.point || s[0] != 'i' || s[1] != 'n' || s[2] != 'f')
			return nullptr;
		*v = d.neg ? -__builtin_huge_val() : __builtin_huge_val();
		return s + 3;
	}
	if ((*s | 0x20) == 'e') {
		eneg = *++s == '-';
		if (*s == '-' || *s == '+')
			s++;
		for (n = 0; n <= 4 && (c = static_cast<unsigned char>(s[n]) - long{'0'}) >= 0 && c < 10;
		    n++)
			e = e * 10 + c;
		if (n - 1 >= 4)
			return nullptr;
		s += n;
		return decimal_exact(d.w, d.digits, (eneg ? -e : e) - static_cast<long>(d.frac), d.neg, v) ?
		    s : nullptr;
	}
	*v = decimal_fraction(d);
	return s;
}

/* read_real of such a token s[0..n), with its scan d; s[n] must be '\0'. */
inline bool
read_decimal(const char *s, size_t n, const decimal_scan &d, double *v)
{
	return fast_decimal(d, v) || read_real(s, n, v);
}

/*
 * u in decimal digits at p, with no NUL; returns the end.  It takes up
 * to 20 bytes, and serves every runtime: they do not agree on a format
 * for 64-bit integers.
 */
char *put_decimal(char *p, uint64_t u);

#endif
