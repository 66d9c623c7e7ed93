/*
 * The shortest writer: Schubfach (R. Giulietti, "The Schubfach way to
 * render doubles", 2020), with its choice among the shortest made the
 * nearest, ties to the even digit, and a decimal of one digit allowed.
 *
 * A finite v > 0 is c 2^q, with c < 2^53 its significand (2^52 <= c for
 * a normal v, q = -1074 for a subnormal).  A decimal reads back to v, to
 * nearest with ties to even, when it lies in v's rounding interval R,
 * from u = v - 2^(q-1) to w = v + 2^(q-1), the midpoints between v and
 * its neighbours, ends included when c is even.  At c = 2^52, q > -1074
 * (a power of two past the subnormals) the double below v is 2^(q-1)
 * away, not 2^q, and u = v - 2^(q-2): the gap below is half the gap
 * above.  Let k = floor(log10 (w - u)), which is floor(q log10 2), or
 * floor(q log10 2 + log10 3/4) at a power of two, and U, V, W the ends
 * and v in units of 10^k: 1 <= W - U < 10, and V >= c.
 *   1. R holds an integer (in those units): W - U > 1, or W - U = 1 at
 *      q = k = 0, where V = c is one.  It holds one multiple of 10 at
 *      most, as W - U < 10.
 *   2. When R holds a multiple of 10, x, and U > 10, x has the fewest
 *      digits of R, and is the only one with that many: a decimal y of
 *      R that is not a multiple of 10 has more digits than x unless it
 *      lies below the first power of ten 10^m <= x, which then lies in
 *      R and is x, of one digit, while y >= U > 10 has two at least.
 *      U > 10 whenever V >= 10: for a normal v, V >= 2^52; for a
 *      subnormal, U = (c - 1/2) 2^-1074 10^324 > 12 once c >= 3, and
 *      c <= 2 has V < 10.
 *   3. Otherwise the one to take is s = floor(V) or t = s + 1, which
 *      bracket V: whichever lies in R (one does, as R is an interval
 *      that holds V and an integer), the nearer when both do, and at
 *      V = s + 1/2 the even one.  With no multiple of 10 in R, R
 *      crosses no power of ten (10^m for m >= 1 would be one, and U >
 *      1), so all its integers have as many digits, and any decimal of
 *      R between integers more; when V < 10, s and t, at most 10, have
 *      one digit.  So s or t has the fewest digits, and is the nearest
 *      to V of all those with as few.  The multiple of 10 of 2. is
 *      10 floor(s/10), or 10 more.
 *   4. So only 4U, 4V and 4W are compared, with integers that are
 *      multiples of 4 or 2 mod 4.  Each is taken rounded to odd: its
 *      integer part, with the last bit set when it is not an integer.
 *      An even n then compares with it as with the exact value: n >= X
 *      exactly when n >= odd(X), and n > X when n > odd(X), as odd(X)
 *      is odd and between the integers around a non-integer X.  So s is
 *      in R when odd(4U) + (c & 1) <= 4s, t when 4t + (c & 1) <= odd(4W),
 *      and V is below, at or past s + 1/2 as odd(4V) is to 4s + 2.
 *   5. 4V = 4c 2^q 10^-k is (4c << h) G 2^-127, with G = 10^-k 2^(125-e),
 *      e = floor(log2 10^-k) and h = q + e + 2 (1 <= h, and 4c << h <
 *      2^60); so too 4U and 4W, with 4c - 2 (4c - 1 at a power of two)
 *      and 4c + 2.  The table's g = floor(G) + 1 makes the product n g
 *      2^-127 at most n 2^-127 < 2^-67 past the exact one.  An integer
 *      then keeps its integer part, and a fraction below 2^-66, which the
 *      odd bit does not count.  pow10_wide.py proves, for every q and its
 *      k, that a non-integer 4U, 4V or 4W has a fraction in [2^-66,
 *      1 - 2^-66), by a walk of the lattice of j 2^(q+1) 10^-k mod 1 over
 *      every j <= 2^54 + 1: then the integer part of the product is the
 *      exact one and its fraction sets the odd bit.  It also checks the
 *      integer formulas for k and e below at every q.
 * The digits are those of the chosen integer, its trailing zeros taken
 * off into the exponent.
 *
 * Why not std::to_chars, which gives these digits (but for an integer
 * it writes plain, in all its exact digits: 53165205877497296 for
 * 53165205877497300): it is C++17, and the program is C++11; <charconv>
 * switches MinGW to its own stdio, which mingw_stdio.h refuses, as the
 * text layer must keep msvcrt's (MinGW-w64 12's libstdc++ has it for
 * doubles, and under Wine it gives these digits); its layout is not
 * round_trip.h's (1e+16, 1e-04, 1e+06, -nan); and the program links no
 * C++ library, which it would bring.
 * Against it (g++ 12, shortest form; bench/round_trip_bench.cpp, 10^6
 * random finite bit patterns, callgrind): 326 instructions a number
 * here, 446 in to_chars, 16,485 in the snprintf and strtod of before;
 * 12.8 KB of code and table in a program (9,872 bytes of it the table)
 * against 129 KB for to_chars linked statically (Ryu's tables, and its
 * float and long double paths); the bench's peak 2,976 KiB against
 * 3,232, for the pages of to_chars' code and tables.  The
 * --report of the typical batch went from 41,114 instructions a case to
 * 2,904, and its peak from 2,436 KiB to 2,272.
 */
#include "round_trip.h"

#include <stdint.h>
#include <string.h>

#include "digits.h"
#include "pow10.h"

/*
 * floor(q log10 2), -1074 <= q <= 971: 315653 / 2^20, biased to stay
 * positive (pow10_wide.py checks these three at every q).
 */
static inline int
floor_log10_pow2(int q)
{
	return ((q * 315653 + 324 * (1 << 20)) >> 20) - 324;
}

/* floor(q log10 2 + log10 3/4), -1073 <= q <= 971. */
static inline int
floor_log10_three_quarters_pow2(int q)
{
	return ((q * 315653 - 131008 + 324 * (1 << 20)) >> 20) - 324;
}

/* floor(n log2 10), -292 <= n <= 324: 1741647 / 2^19. */
static inline int
floor_log2_pow10(int n)
{
	return ((n * 1741647 + 1024 * (1 << 19)) >> 19) - 1024;
}

/*
 * floor(u / 10): u (2^67 + 2) / 10 2^-67 is u / 10 plus less than 1/40,
 * which does not reach the next integer from a fraction of 9/10 at most.
 */
static inline uint64_t
div10(uint64_t u)
{
	uint64_t lo;

	return mul_wide(u, 0xcccccccccccccccdu, &lo) >> 3;
}

/*
 * n g 2^-127 rounded to odd, g the table's (2^125 < g <= 2^126), n <
 * 2^60: its integer part, with the last bit set when the fraction is
 * 2^-66 or more.  n g is hi 2^128 + mid 2^64 + a0; the fraction is
 * (mid mod 2^63) 2^-63 + a0 2^-127.
 */
static inline uint64_t
scaled_odd(const uint64_t *g, uint64_t n)
{
	uint64_t a0, b0;
	uint64_t a1 = mul_wide(n, g[1], &a0);
	uint64_t hi = mul_wide(n, g[0], &b0);
	uint64_t mid = b0 + a1;

	hi += mid < a1;
	return (hi << 1 | mid >> 63) | ((mid << 1 | a0 >> 61) != 0);
}

/*
 * The fewest digits of the finite v > 0 of bits b that read back, the
 * nearest of them, as d 10^*x with d not a multiple of 10, by the steps
 * above.
 */
static uint64_t
shortest(uint64_t b, int *x)
{
	uint64_t f = b & ((uint64_t{1} << 52) - 1), c = f, cbl;
	int be = static_cast<int>(b >> 52), q = -1074, k;

	if (be != 0) {
		c |= uint64_t{1} << 52;
		q = be - 1075;
	}
	uint64_t odd = c & 1, cb = c << 2, cbr = cb + 2;
	if (f != 0 || be <= 1) {
		cbl = cb - 2;
		k = floor_log10_pow2(q);
	} else {
		cbl = cb - 1;
		k = floor_log10_three_quarters_pow2(q);
	}
	const uint64_t *g = text_pow10_wide[k + 324];
	int h = q + floor_log2_pow10(-k) + 2;
	uint64_t vb = scaled_odd(g, cb << h), vbl = scaled_odd(g, cbl << h);
	uint64_t vbr = scaled_odd(g, cbr << h), s = vb >> 2, d;
	uint64_t sp = div10(s) * 10, tp = sp + 10, t = s + 1;
	bool up = vbl + odd <= sp << 2, wp = (tp << 2) + odd <= vbr;
	bool us = vbl + odd <= s << 2, wt = (t << 2) + odd <= vbr;
	if (s >= 10 && up != wp)
		d = up ? sp : tp;
	else if (us != wt)
		d = us ? s : t;
	else
		d = vb < (s << 2) + 2 || (vb == (s << 2) + 2 && (s & 1) == 0) ? s : t;
	for (*x = k; div10(d) * 10 == d; d = div10(d))
		++*x;
	return d;
}

uint64_t
round_trip_digits(double v, int *x)
{
	uint64_t b;

	memcpy(&b, &v, sizeof b);
	return shortest(b, x);
}

/* Copies s to q, with its NUL, and returns the end of the copy. */
static char *
put_str(char *q, const char *s)
{
	while ((*q = *s++) != '\0')
		q++;
	return q;
}

int
put_round_trip(char *buf, double v)
{
	char d[24], *q = buf;
	uint64_t b;
	int x;

	memcpy(&b, &v, sizeof b);
	if ((b & ~(uint64_t{1} << 63)) > uint64_t{0x7ff} << 52)
		return static_cast<int>(put_str(buf, "nan") - buf);
	if (b >> 63 != 0)
		*q++ = '-';
	b &= ~(uint64_t{1} << 63);
	if (b == 0 || b == uint64_t{0x7ff} << 52)
		return static_cast<int>(put_str(q, b == 0 ? "0" : "inf") - buf);
	int p = static_cast<int>(put_decimal(d, shortest(b, &x)) - d);
	x += p - 1;	/* the exponent of the first digit */
	if (x < -4 || x >= 17) {
		*q++ = d[0];
		if (p > 1) {
			*q++ = '.';
			memcpy(q, d + 1, static_cast<size_t>(p - 1));
			q += p - 1;
		}
		*q++ = 'e';
		*q++ = x < 0 ? '-' : '+';
		unsigned a = static_cast<unsigned>(x < 0 ? -x : x);
		if (a >= 100) {
			*q++ = static_cast<char>('1' + (a >= 200) + (a >= 300));
			a %= 100;
		}
		put2(q, a);
		q += 2;
	} else if (x < 0) {
		memcpy(q, "0.000", static_cast<size_t>(1 - x));
		q += 1 - x;
		memcpy(q, d, static_cast<size_t>(p));
		q += p;
	} else {
		for (int i = 0; i <= x || i < p; i++) {
			if (i == x + 1)
				*q++ = '.';
			*q++ = i < p ? d[i] : '0';
		}
	}
	*q = '\0';
	return static_cast<int>(q - buf);
}

/* The digits from s; their count, and whether the last is not 0, in *nz. */
static inline size_t
digit_run(const char *s, bool *nz)
{
	const char *q = s;

	while (is_digit(*q))
		q++;
	*nz = q > s && q[-1] != '0';
	return static_cast<size_t>(q - s);
}

/* Whether c may continue a decimal's text, so that it cannot end one. */
static inline bool
in_decimal(char c)
{
	return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

/*
 * The length of t, from which the finite v was read to nearest, when it
 * is put_round_trip's text of v, and 0 when it is not.  t is ended by a
 * byte that cannot continue a decimal.  It is v's text when v is normal
 * and t a decimal D of p <= 15 significant digits in put_round_trip's
 * layout: D's digits are then v's fewest, and no other decimal's of as
 * few.  For S a shortest text of v, both S and D lie in v's rounding
 * interval, at most an ulp of v wide, which is at most 2^-52 |v|.  Let
 * 10^j <= the lesser of |S| and |D| < 10^(j+1): a decimal of at most 15
 * digits there is a multiple of 10^(j-14), and the greater one, in that
 * decade or the next, is too, so that S and D, if they differ, differ by
 * 10^(j-14) at least; but |v| < 10^(j+1) (1 + 2^-52), and the interval
 * is narrower than 2^-52 10^(j+1) (1 + 2^-52) < 0.23 10^(j-14).  So S
 * is D, and put_round_trip writes D's digits in its layout: plain for
 * -4 <= X < 17, with no leading zero but the one before a point, no
 * point without a decimal after it and no trailing zero after a point;
 * else d.ddde+XX, two exponent digits below 100, three from there.
 */
static size_t
round_trip_len(double v, const char *t)
{
	const char *s = t + (*t == '-');
	size_t i, f = 0, z = 0, p, xd;
	double a = v < 0 ? -v : v;
	bool nz, fz = true;
	int x = 0;

	if (!(a >= 2.2250738585072014e-308 && a <= 1.7976931348623157e308) || !is_digit(*s))
		return 0;
	if (*s == '0') {
		/* 0.000ddd: X = -1 - z >= -4. */
		if (s[1] != '.')
			return 0;
		for (s += 2; *s == '0'; s++)
			z++;
		p = digit_run(s, &nz);
		s += p;
		return z <= 3 && p >= 1 && p <= 15 && nz && !in_decimal(*s) ? static_cast<size_t>(s - t) : 0;
	}
	i = digit_run(s, &nz);
	s += i;
	if (*s == '.') {
		f = digit_run(s + 1, &fz);
		if (f == 0 || !fz)
			return 0;
		s += 1 + f;
	}
	if (!in_decimal(*s)) {
		/* Plain: X = i - 1 < 17; an integer's trailing zeros are not digits. */
		p = i + f;
		for (const char *q = s; f == 0 && p > 1 && q[-1] == '0'; q--)
			p--;
		return i <= 17 && p <= 15 ? static_cast<size_t>(s - t) : 0;
	}
	/* d.ddde+XX: one digit before the point. */
	if (i != 1 || 1 + f > 15 || s[0] != 'e' || (s[1] != '+' && s[1] != '-'))
		return 0;
	xd = digit_run(s + 2, &nz);
	if (xd < 2 || xd > 3 || (xd == 3 && s[2] == '0') || in_decimal(s[2 + xd]))
		return 0;
	for (const char *q = s + 2; q < s + 2 + xd; q++)
		x = 10 * x + (*q - '0');
	if (s[1] == '-')
		x = -x;
	return x < -4 || x >= 17 ? static_cast<size_t>(s + 2 + xd - t) : 0;
}

int
put_round_trip_text(char *buf, double v, const char *tok)
{
	size_t n = tok != nullptr ? round_trip_len(v, tok) : 0;

	if (n == 0)
		return put_round_trip(buf, v);
	memcpy(buf, tok, n);
	buf[n] = '\0';
	return static_cast<int>(n);
}
