/*
 * The fixed-point writer: a double's text with p decimals, as glibc's
 * "%.*f" writes it, for |v| < 2^63, infinities and NaN.
 *
 * A finite double v with |v| < 2^63 is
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
 * digit from the last, past the '.'.  A carry needs p >= 1: at p = 0
 * the text has no '.', and i rounds alone, to i + 1 written whole.  When
 * those digits are all 9s, and for the other |v|, the text is made anew
 * from a product of m and 10^p:
 *   - k <= 0: v is the integer i = m 2^-k < 2^63, and f = 0.
 *   - 1 <= k <= 63: i = m >> k, and F = m << (64 - k) mod 2^64; F 10^p
 *     is one 128-bit product, whose high word is q and low word L.
 *   - 64 <= k <= 127 (|v| < 2^-11, i = 0): m 10^p < 2^53 10^17 < 2^110,
 *     and q is that product shifted right by k, with the rest masked
 *     off and compared with 2^(k-1).
 *   - k >= 128: |v| < 2^-75, so f 10^17 < 2^-18 < 1/2 and q = 0.
 * A round up to 10^p carries into i, which stays at most 2^63.  The
 * digits of q, and of any integer below 10^10, are those of a 64-bit
 * fixed-point fraction, peeled two at a time by the same products by
 * 100 (split_pairs proves it), and come from a table of "00" to "99".
 * The sign is the sign bit's, as glibc prints it: "-0.000" for -0 and
 * for a negative that rounds to 0, "-nan" for a NaN with its sign bit
 * set, whatever its payload; infinities and NaN are "inf" and "nan" at
 * any precision.  A finite |v| >= 2^63 is the C library's.
 */
#ifndef FIXED_H
#define FIXED_H

#include <stdint.h>
#include <string.h>

#include "digits.h"
#include "printf_like.h"
#include "text_state.h"

#if NUMBER_TEXT_FAST

__extension__ typedef unsigned __int128 u128;

constexpr uint64_t sign_bit = uint64_t{1} << 63;
constexpr uint64_t inf_bits = 0x7ff0000000000000u;
/* The bits of 2^63, the bound of the fast path's exact integer part. */
constexpr uint64_t two63_bits = static_cast<uint64_t>(1023 + 63) << 52;
/* The bits of 2^-11: from there to 2^63 a double's fraction has 63 bits at most. */
constexpr uint64_t whole_low_bits = static_cast<uint64_t>(1023 - 11) << 52;

/* Whether v is the fast path's: |v| < 2^63, an infinity or a NaN. */
inline bool
fast_value(double v)
{
	uint64_t b;

	memcpy(&b, &v, sizeof b);
	b &= ~sign_bit;
	return b < two63_bits || b >= inf_bits;
}

/*
 * Whether digits q, with the exact rest below their last of which half
 * is half a unit, round up, to nearest with ties to even: past the
 * half, or at it when the last digit, that of last, is odd.  The one
 * rounding rule of the writer.
 */
template <typename U>
inline bool
rounds_up(U rest, U half, uint64_t last)
{
	return rest > half - (last & 1);
}

/* i < 2^63 in decimal; returns the end. */
inline char *
put_whole(char *p, uint64_t i)
{
	if (i < 10) {
		*p = static_cast<char>('0' + i);
		return p + 1;
	}
	return put_decimal(p, i);
}

/*
 * zero_exp[prec] is the least t with 10^prec <= 2^(t-1): below 2^-t,
 * |v| 10^prec < 1/2, and v's text with prec decimals is all zeros.
 */
constexpr unsigned char zero_exp[18] = {
	1, 5, 8, 11, 15, 18, 21, 25, 28, 31, 35, 38, 41, 45, 48, 51, 55, 58,
};

constexpr bool
zero_exp_holds(int prec)
{
	return prec == 18 || ((uint64_t{1} << (zero_exp[prec] - 1)) >= text_pow10_u64[prec] &&
	    zero_exp_holds(prec + 1));
}

static_assert(zero_exp_holds(0), "10^prec <= 2^(zero_exp[prec] - 1)");

/*
 * The text of |v|, whose bits b lie outside [2^-11, top): "inf", "nan",
 * or all zeros below 2^-zero_exp[prec]; null for a finite b >= top and
 * for the values from 2^-zero_exp[prec] to 2^-11, which need more.
 */
/* "inf" or "nan" for the bits b >= inf_bits of |v|. */
inline char *
put_special(char *p, uint64_t b)
{
	memcpy(p, b == inf_bits ? "inf" : "nan", 3);
	return p + 3;
}

inline char *
fixed_edge(char *p, uint64_t b, int prec, uint64_t top)
{
	if (b >= inf_bits)
		return put_special(p, b);
	if (b >= top || (zero_exp[prec] > 11 && b >= static_cast<uint64_t>(1023 - zero_exp[prec]) << 52))
		return nullptr;
	size_t n = static_cast<size_t>(prec + (prec > 0 ? 2 : 1));
	memcpy(p, "0.00000000000000000", n);
	return p + n;
}

/*
 * The integer part of the |v| whose bits b lie in [2^-11, 2^63), and
 * its fraction as *f 2^-64: both exact, since the lowest bit of such a
 * double is at least 2^-63.
 */
inline uint64_t
fixed_split(uint64_t b, uint64_t *f)
{
	double a;

	memcpy(&a, &b, sizeof a);
	int64_t whole = static_cast<int64_t>(a);
	double frac = a - static_cast<double>(whole);
	*f = static_cast<uint64_t>(static_cast<int64_t>(frac * static_cast<double>(sign_bit))) << 1;
	return static_cast<uint64_t>(whole);
}

/*
 * The text from start to at of v, an optional '-', digits and a '.',
 * with 1 added to its last digit by the carry of school: false when
 * those digits are all 9s, and the text grows.
 */
inline bool
carry_digits(char *start, char *at)
{
	for (char *d = at; d != start;) {
		char c = *--d;
		if (c == '9')
			*d = '0';
		else if (c != '.') {
			if (c == '-')
				break;
			*d = static_cast<char>(c + 1);
			return true;
		}
	}
	return false;
}

/*
 * The parts of the writer that fixed_text calls, out of line (fixed.cpp):
 * each says what it makes where it is defined.
 */
NOINLINE char *fixed_other(char *p, double v, int prec);
template <int P>
NOINLINE char *fixed_small(char *p, uint64_t b, int prec);
NOINLINE char *fixed_carry(char *start, char *at, char *end, double v, int prec);
template <int P>
NOINLINE char *fixed_whole(char *p, uint64_t i, uint64_t f, int prec, char *start, double v);

/*
 * The precision of a writer: P when its caller chose it at compile time,
 * so that every test of it folds, or prec for any_prec.
 */
enum { any_prec = -1 };

template <int P>
constexpr int
prec_of(int prec)
{
	return P >= 0 ? P : prec;
}

/*
 * v with prec decimals as "%.*f" prints it, for |v| < 2^63, infinities
 * and NaN, and prec <= 17, by the writer proven above; at most 38
 * bytes.  Its caller chooses P, the precision at compile time (then
 * prec is not read), or any_prec; each writer out of line that it
 * calls is made for the same P.  The leaf one
 * calls nothing, for a caller that then needs no registers saved: it
 * takes any v, and gives null for the texts that need a call (a finite
 * |v| >= 2^63, below 2^-11 but not all zeros, an integer part of 2^32
 * or more, or a carry into all 9s), which the caller makes otherwise.
 */
template <bool leaf, int P>
inline char *
fixed_text(char *p, double v, int prec) __attribute__((always_inline));

template <bool leaf, int P>
inline char *
fixed_fraction(char *p, uint64_t f, int prec, char *start, double v) __attribute__((always_inline));

/*
 * The '.' and the P = 3 n decimals of the fraction f 2^-64 at p, by
 * groups of three: each product of f by 1000 has the group's digits,
 * below 1000 as f < 2^64, as its high word and the exact rest as its
 * low word, as with 100 above, and the last rest rounds the last group.
 * Each group is stored as its digit_triples entry from the last on, so
 * that the '.' of each falls on the last digit of the one before,
 * stored after it.  A last group that rounds up to 1000 is written 000,
 * and the carry is the caller's: true then.  Against pairs, callgrind,
 * 200000 cases of each benchmark batch: typical 674.1 instructions a
 * case against 692.2, trace 1456.3 against 1467.8, long 2050.1 against
 * 2068.1.
 */
template <int P>
inline bool
put_groups(char *p, uint64_t f) __attribute__((always_inline));

template <int P>
inline bool
put_groups(char *p, uint64_t f)
{
	constexpr int n = P / 3;
	uint64_t g[n];

#pragma GCC unroll 6
	for (int j = 0; j < n; j++) {
		u128 t = static_cast<u128>(f) * 1000;
		f = static_cast<uint64_t>(t);
		g[j] = static_cast<uint64_t>(t >> 64);
	}
	g[n - 1] += rounds_up(f, sign_bit, g[n - 1]);
	bool carry = g[n - 1] == 1000;
	memcpy(p + 3 * (n - 1), digit_triples + 4 * (carry ? 0 : g[n - 1]), 4);
#pragma GCC unroll 6
	for (int j = n - 2; j >= 0; j--)
		memcpy(p + 3 * j, digit_triples + 4 * g[j], 4);
	return carry;
}

/* fixed_fraction's way for P of 3 or 12, by put_groups. */
template <bool leaf, int P>
inline char *
fixed_groups(char *p, uint64_t f, char *start, double v) __attribute__((always_inline));

template <bool leaf, int P>
inline char *
fixed_groups(char *p, uint64_t f, char *start, double v)
{
	char *end = p + P + 1;

	if (put_groups<P>(p, f)) {
		if (leaf)
			return carry_digits(start, end - 3) ? end : nullptr;
		return fixed_carry(start, end - 3, end, v, P);
	}
	return end;
}

/*
 * The '.' and prec >= 1 decimals of the fraction f 2^-64 at p, peeled
 * from f, with the carry of fixed_carry when the last digits round up
 * to 100 (10); returns the end.  The leaf one gives null for a carry
 * into a text of all 9s.  Precisions 3 and 12, the result line's, go
 * by groups of three, and not 6: the trace's loop that inlines its
 * writer then spills, and costs 27 instructions more a case.
 */
template <bool leaf, int P>
inline char *
fixed_fraction(char *p, uint64_t f, int prec, char *start, double v)
{
	if (P == 3 || P == 12)
		return fixed_groups<leaf, (P == 3 || P == 12 ? P : 3)>(p, f, start, v);
	prec = prec_of<P>(prec);
	*p++ = '.';
	if (prec > 1 && (prec & 1) != 0)
		*p++ = static_cast<char>('0' + mul_wide(f, 10, &f));
	p = put_pairs(p, &f, prec / 2 - 1);
	uint32_t unit = prec == 1 ? 10 : 100;
	uint32_t last = static_cast<uint32_t>(mul_wide(f, unit, &f));
	last += rounds_up(f, sign_bit, last);
	if (last == unit) {
		if (unit == 10)
			*p = '0';
		else
			put2(p, 0);
		char *end = p + (unit == 10 ? 1 : 2);
		if (leaf)
			return carry_digits(start, p) ? end : nullptr;
		return fixed_carry(start, p, end, v, prec);
	}
	if (unit == 10) {
		*p = static_cast<char>('0' + last);
		return p + 1;
	}
	put2(p, last);
	return p + 2;
}

template <bool leaf, int P>
inline char *
fixed_text(char *p, double v, int prec)
{
	char *start = p;

	prec = prec_of<P>(prec);
	uint64_t b;

	memcpy(&b, &v, sizeof b);
	*p = '-';
	p += b >> 63;
	b &= ~sign_bit;
	if (b - whole_low_bits >= two63_bits - whole_low_bits) {
		char *e = fixed_edge(p, b, prec, two63_bits);
		return e != nullptr || leaf ? e : fixed_small<P>(p, b, prec);
	}
	uint64_t f, i = fixed_split(b, &f);
	if (prec == 0)
		return leaf ? nullptr : put_whole(p, i + rounds_up(f, sign_bit, i));
	if (i < 10) {
		*p = static_cast<char>('0' + i);
		return fixed_fraction<leaf, P>(p + 1, f, prec, start, v);
	}
	if (!leaf)
		return fixed_whole<P>(p, i, f, prec, start, v);
	if (i > UINT32_MAX)
		return nullptr;
	return fixed_fraction<leaf, P>(put_u32(p, static_cast<uint32_t>(i)), f, prec, start, v);
}

/*
 * The bits of 2^-8 and of 8: a |v| from the one to the other is m
 * 2^(e-52) with e >= -8, so that |v| 2^60 = m 2^(e+8) is an integer,
 * below 8 2^60 = 2^63, exactly converted.  Its top 4 bits are |v|'s
 * integer part, the rest its fraction.
 */
constexpr uint64_t unit_low_bits = static_cast<uint64_t>(1023 - 8) << 52;
constexpr uint64_t unit_top_bits = static_cast<uint64_t>(1023 + 3) << 52;

/*
 * v with P decimals, P 3 or 12, as fixed_text writes it, for infinities,
 * NaN and the v with 2^-8 <= |v| < 8 whose last group does not round up
 * to 1000, as a batch's x and cosine mostly are; null, with bytes
 * written, for any other.  It has no carry and no integer part of more
 * than a digit, so that a caller that makes the others out of line, as
 * a tail call, needs no register saved for it.  Its one product by
 * 2^60, against fixed_split's integer part and rest up to 10, pays:
 * callgrind, 200000 cases a batch, typical 645.6 instructions a case
 * against 650.3, trace 1425.9 against 1429.6, long 2018.5 against
 * 2023.4.
 */
template <int P>
inline char *
fixed_unit(char *p, double v) __attribute__((always_inline));

template <int P>
inline char *
fixed_unit(char *p, double v)
{
	uint64_t b;
	double a;

	memcpy(&b, &v, sizeof b);
	*p = '-';
	p += b >> 63;
	b &= ~sign_bit;
	if (b - unit_low_bits >= unit_top_bits - unit_low_bits)
		return b >= inf_bits ? put_special(p, b) : nullptr;
	memcpy(&a, &b, sizeof a);
	uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(a * static_cast<double>(uint64_t{1} << 60)));
	*p = static_cast<char>('0' + (x >> 60));
	return put_groups<P>(p + 1, x << 4) ? nullptr : p + P + 2;
}

/*
 * fixed_text<false> for each precision that the program's lines print,
 * and for any other: put_fixed is the one place where a precision known
 * only at run time chooses its writer.
 */
char *put_fixed3(char *p, double v);
char *put_fixed6(char *p, double v);
char *put_fixed12(char *p, double v);
char *put_fixed_any(char *p, double v, int prec);

inline char *
put_fixed(char *p, double v, int prec)
{
	switch (prec) {
	case 3:
		return put_fixed3(p, v);
	case 6:
		return put_fixed6(p, v);
	case 12:
		return put_fixed12(p, v);
	default:
		return put_fixed_any(p, v, prec);
	}
}

#endif

#endif
