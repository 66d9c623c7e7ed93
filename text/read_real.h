/*
 * The reader of reals: a token's value as strtod gives it, with an exact
 * fast path for short decimals (Clinger's), and the scans that a caller
 * that finds the tokens itself reads them with.
 */
#ifndef READ_REAL_H
#define READ_REAL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "pow10.h"
#include "text_state.h"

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
 * The digits among the 8 bytes at p, which must be there to read: how
 * many lead them (0 to 8), with the bytes, '0' taken away by xor and the
 * first at the bottom, into a.  Byte j of a is a digit when its top bit
 * is clear and its low 7 bits plus 0x76 stay below 0x80; no such sum
 * carries into the next byte, as 0x7f + 0x76 < 0x100.
 */
inline unsigned
digit_run8(const char *p, uint64_t &a)
{
	uint64_t v;

	memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	v = __builtin_bswap64(v);
#endif
	a = v ^ 0x3030303030303030u;
	uint64_t bad = (((a & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | a) & 0x8080808080808080u;
	return bad == 0 ? 8 : static_cast<unsigned>(__builtin_ctzll(bad)) >> 3;
}

/*
 * The value of the k leading digits (1 to 8) of a, from digit_run8.
 * Shifted to the top of the word, they are joined by three products:
 * each two bytes into a number of two digits, each two of those into one
 * of four, and those into one of eight, each below its lane's bound.
 */
inline uint64_t
digit_value8(uint64_t a, unsigned k)
{
	uint64_t x = a << (8 * (8 - k));

	x = (x * 2561) >> 8 & 0x00ff00ff00ff00ffu;
	x = (x * 6553601) >> 16 & 0x0000ffff0000ffffu;
	return (x * 42949672960001u) >> 32;
}

/*
 * The digits at p, 8 bytes at a time, their value added into w as
 * w 10^k + digits, modulo 2^64 as scan_decimal's is; returns where they
 * stop.  The 8 bytes at each byte up to the one that stops them must be
 * there to read: the case reader's block has 8 NULs after its last byte
 * for this.
 */
inline const char *
scan_digits8(const char *p, uint64_t &w)
{
	for (;;) {
		uint64_t a;
		unsigned k = digit_run8(p, a);
		if (k == 0)
			return p;
		w = w * text_pow10_u64[k] + digit_value8(a, k);
		p += k;
		if (k < 8)
			return p;
	}
}

/*
 * Scans the plain decimal at the start of p and returns where it stops:
 * at the first byte, after the sign, that is neither a digit nor the
 * first '.'.  The bytes must end with one that stops it, a NUL say.
 * With wide, the digits after the '.' are scan_digits8's, for bytes that
 * it may read so, with the same d: the fields' short way takes it, for
 * the 6 decimals of an x (callgrind, 200000 cases of the benchmark
 * batches, 695 -> 692, 1,479 -> 1,468 and 2,078 -> 2,068 instructions a
 * case: typical, trace, long).
 */
template <bool wide = false>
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
		f = ++p;
		if (wide)
			p = scan_digits8(p, w);
		else
			for (; (c = static_cast<unsigned char>(*p) - uint64_t{'0'}) < 10; p++)
				w = w * 10 + c;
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
 * The exponent at p, just past its 'e' or 'E': an optional sign, then
 * digits whose value is at most 9999, into *e with its sign.  Returns
 * the end of it; null when it has no digit or more value, which is
 * then strtod's to read.  The bytes must end with one that is not a
 * digit, a NUL say.  The one exponent of the fast path: larger ones
 * are out of decimal_exact's reach anyway.
 */
inline const char *
scan_exponent(const char *p, long *e)
{
	long x = 0, c;
	bool neg = *p == '-';

	if (*p == '-' || *p == '+')
		p++;
	if (static_cast<unsigned char>(*p) - unsigned{'0'} >= 10)
		return nullptr;
	for (; (c = static_cast<unsigned char>(*p) - long{'0'}) >= 0 && c < 10; p++)
		if ((x = x * 10 + c) > 9999)
			return nullptr;
	*e = neg ? -x : x;
	return p;
}

/*
 * The value of a decimal with digits w (sig of them, leading zeros aside)
 * times 10^scale, with the sign neg, into *v, when it is exact on read_real's
 * fast path (Clinger's): w <= 2^53, sig <= 19, and |scale| <= 22 unless w
 * is 0.  w and 10^|scale| are then exact doubles, and their product or
 * quotient is rounded once, as strtod rounds to nearest.  False for any
 * other; the caller then reads the text with read_real.  Only when
 * text_plain() is the value strtod's.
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
 * decimal_exact of d with scale -frac, for a scan of at most 19 digits,
 * w <= 2^53 and frac <= 22: 0 divided by 10^frac is 0, so that it needs
 * no test.  Without frac, d's own, which its at most 19 digits keep
 * within 22.  w, below 2^63, converts through int64_t to the same
 * double, with no test of its top bit as an unsigned conversion has:
 * callgrind, 200000 cases of the typical and trace benchmark batches,
 * 611.6 -> 609.6 and 1,406.9 -> 1,405.9 instructions a case.
 */
inline double
decimal_fraction(const decimal_scan &d, size_t frac)
{
	double x = static_cast<double>(static_cast<int64_t>(d.w)) / text_pow10[frac];

	return d.neg ? -x : x;
}

inline double
decimal_fraction(const decimal_scan &d)
{
	return decimal_fraction(d, d.frac);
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
	if (!text_plain() || d.digits > 19 || d.w > uint64_t{1} << 53)
		return false;
	*v = decimal_fraction(d);
	return true;
}

/*
 * The word at p, after a number's sign, as glibc's strtod reads it, into
 * *v: "inf" or "infinity", HUGE_VAL, or "nan", the quiet NaN with no
 * payload; the caller negates it for a '-'.  Lower case alone, which
 * reads the same in every locale: strtod folds other letters by
 * LC_CTYPE, which the fast path does not look at.  Returns the end of
 * the longest word at p ("infinity" before "inf"); a token taken must
 * end there, where strtod then stops too, and one that goes on
 * ("infINITY", "nan(1)") is strtod's.  Null for none.  The bytes are
 * compared in order, none past the first that differs: they must end
 * with a NUL, say.
 */
inline const char *
scan_special(const char *p, double *v)
{
	if (p[0] == 'i' && p[1] == 'n' && p[2] == 'f') {
		*v = __builtin_huge_val();
		return p[3] == 'i' && p[4] == 'n' && p[5] == 'i' && p[6] == 't' && p[7] == 'y' ? p + 8 : p + 3;
	}
	if (p[0] == 'n' && p[1] == 'a' && p[2] == 'n') {
		*v = __builtin_nan("");
		return p + 3;
	}
	return nullptr;
}

/*
 * The real number at the start of p, into *v, when it is read_real's on
 * its fast path from a scan alone: a plain decimal of 1 to 15 digits,
 * less than 10^15 and so an exact double, with an optional exponent of
 * value at most 9999 (scan_exponent), whose value decimal_exact gives,
 * or a word of scan_special after an optional sign, negated for '-' as
 * read_real's fast path negates it.  Returns the end of it, which
 * read_real's token must end at too; null for any other: read_real then
 * reads the token.  *v may be set either way.  Only when text_plain()
 * is the value read_real's.  The bytes are scan_decimal's, read as
 * scan_decimal<true> reads them: 8 at each byte up to the one that stops the
 * scan must be there, as in the case reader's block.  The fields'
 * short way, with the look-ahead that calls it, pays: callgrind, 200000
 * cases of bench/side_by_side.sh's typical batch, 776 instructions a
 * case with it and 1,074 without, which takes 1.11 times as long.  The
 * words on it, "nan" and "infinity" with "inf": 3,127 -> 2,750
 * instructions a case on the long benchmark batch, whose tolerances are
 * half "nan", each of which read_real's way took some 750 more; the
 * typical and trace batches, which hold no "nan", the same (855 and
 * 2,667).
 */
inline const char *short_real(const char *p, double *v) __attribute__((always_inline));

inline const char *
short_real(const char *p, double *v)
{
	decimal_scan d;
	const char *s = scan_decimal<true>(p, d);
	long e;

	if (d.digits - 1 >= 15) {
		if (d.digits != 0 || d.point || (s = scan_special(s, v)) == nullptr)
			return nullptr;
		if (d.neg)
			*v = -*v;
		return s;
	}
	if ((*s | 0x20) == 'e') {
		s = scan_exponent(s + 1, &e);
		return s != nullptr && decimal_exact(d.w, d.digits, e - static_cast<long>(d.frac), d.neg, v) ?
		    s : nullptr;
	}
	*v = decimal_fraction(d);
	return s;
}

/*
 * The decimal at p when it has the short shape of most fields: an
 * optional '-', one digit, '.', and 1 to 7 digits, all from one load of
 * digit_run8 (so the 8 bytes after the '.' must be there to read, as in
 * the case reader's block).  Its scan into d, as scan_decimal<true>
 * would give it, and the byte after it returned; null for any other
 * shape, with d perhaps set.  scan_decimal reads the same digit and '.',
 * then the decimals by the same load, which stops it at the same byte,
 * and w is d 10^k + the decimals in both; so short_real's value of such
 * a token, decimal_fraction(d) when it ends there, is the same division:
 * w below 10^8 < 2^53 and 10^k are exact doubles, and their quotient is
 * rounded once, as strtod rounds.
 */
inline const char *
scan_point(const char *p, decimal_scan &d)
{
	uint64_t a;

	d.neg = *p == '-';
	p += d.neg;
	d.w = static_cast<unsigned char>(p[0]) - uint64_t{'0'};
	if (d.w >= 10 || p[1] != '.')
		return nullptr;
	d.frac = digit_run8(p + 2, a);
	if (d.frac - 1 >= 7)
		return nullptr;
	d.w = d.w * text_pow10_u64[d.frac] + digit_value8(a, static_cast<unsigned>(d.frac));
	d.digits = d.frac + 1;
	d.point = true;
	return p + 2 + d.frac;
}

/* read_real of such a token s[0..n), with its scan d; s[n] must be '\0'. */
inline bool
read_decimal(const char *s, size_t n, const decimal_scan &d, double *v)
{
	return fast_decimal(d, v) || read_real(s, n, v);
}

#endif
