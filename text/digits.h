/*
 * Decimal digits: pairs from a table of "00" to "99", peeled from a
 * 64-bit fixed-point fraction by products by 100, for integers and for
 * the fractions of the fixed-point writer.  None writes a NUL.  They
 * serve every runtime, which do not agree on a format for 64-bit
 * integers.
 */
#ifndef DIGITS_H
#define DIGITS_H

#include <stdint.h>
#include <string.h>

#include "pow10.h"

/* Whether c is a decimal digit, in any locale. */
constexpr bool
is_digit(char c)
{
	return c >= '0' && c <= '9';
}

/* The two digits of each number below 100, "00" to "99". */
extern const char digit_pairs[201];

/*
 * Each number below 1000 as a '.' and its three digits, ".000" to
 * ".999": four bytes to store at once, the '.' overwritten by the group
 * stored before it.
 */
extern const char digit_triples[4001];

/* n < 100 in two digits at p. */
inline void
put2(char *p, uint64_t n)
{
	memcpy(p, digit_pairs + 2 * n, 2);
}

/* The next two digits of the fraction *f 2^-64, which keeps their rest. */
inline uint32_t
next_pair(uint64_t *f)
{
	return static_cast<uint32_t>(mul_wide(*f, 100, f));
}

/* n pairs of digits of the fraction *f 2^-64 at p, which keeps their rest; returns the end. */
inline char *
put_pairs(char *p, uint64_t *f, int n)
{
#pragma GCC unroll 8
	for (; n > 0; n--, p += 2)
		put2(p, next_pair(f));
	return p;
}

/*
 * q < 10^(2 j + 2), j <= 4, split as its first one or two digits, the
 * result, and the fraction *f 2^-64 that put_pairs peels its last j
 * pairs from.  q is made the fixed-point number q c 2^-64, with
 * c = ceil(2^64 / D), D = 10^(2 j) (5 divides D, so c is
 * floor((2^64 - 1) / D) + 1).  It is q / D + e, with
 * 0 <= e < q 2^-64 < 10^(2 j + 2) 2^-64 < 1 / D, as 10^(2 j + 2) D <=
 * 10^18 < 2^64.  Its integer part, the high word, is q's first digits:
 * the fraction of q / D is at most 1 - 1 / D.  After i multiplies of
 * the low word by 100, exact, the fraction is r / D_i + 100^i e, with
 * D_i = D / 100^i and r = q mod D_i, so the integer part of the next
 * is q's next two digits, by the same bound with D_i for D.
 */
inline uint32_t
split_pairs(uint64_t q, int j, uint64_t *f)
{
	return static_cast<uint32_t>(mul_wide(q, UINT64_MAX / text_pow10_u64[2 * j] + 1, f));
}

/* q < 10^n, 1 <= n <= 10, in exactly n digits at p, by split_pairs; returns the end. */
inline char *
put_digits(char *p, uint64_t q, int n)
{
	if (n <= 2) {
		if (n == 1)
			*p = static_cast<char>('0' + q);
		else
			put2(p, static_cast<uint32_t>(q));
		return p + n;
	}
	int lead = 2 - (n & 1);
	uint64_t f;
	uint32_t d = split_pairs(q, (n - lead) / 2, &f);

	if (lead == 1)
		*p = static_cast<char>('0' + d);
	else
		put2(p, d);
	return put_pairs(p + lead, &f, (n - lead) / 2);
}

/*
 * 10^(2 j) <= u < 10^(2 j + 2), 1 <= j <= 4, in decimal, by split_pairs:
 * its first digits without a leading zero; returns the end.
 */
inline char *
put_u32_pairs(char *p, uint32_t u, int j)
{
	uint64_t f;
	uint32_t d = split_pairs(u, j, &f);

	if (d < 10)
		*p++ = static_cast<char>('0' + d);
	else {
		put2(p, d);
		p += 2;
	}
	return put_pairs(p, &f, j);
}

/* u in decimal; returns the end.  Inline at -O2 too: the writers that call nothing use it. */
inline char *put_u32(char *p, uint32_t u) __attribute__((always_inline));

inline char *
put_u32(char *p, uint32_t u)
{
	if (u < 10000) {
		if (u >= 100)
			return put_u32_pairs(p, u, 1);
		if (u < 10) {
			*p = static_cast<char>('0' + u);
			return p + 1;
		}
		put2(p, u);
		return p + 2;
	}
	if (u < 1000000)
		return put_u32_pairs(p, u, 2);
	return u < 100000000 ? put_u32_pairs(p, u, 3) : put_u32_pairs(p, u, 4);
}

/* v in decimal, as "%d" prints it, INT_MIN included; at most 11 bytes.  Inline as put_u32. */
inline char *put_int(char *p, int v) __attribute__((always_inline));

inline char *
put_int(char *p, int v)
{
	unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);

	if (v < 0)
		*p++ = '-';
	return put_u32(p, u);
}

/* u in decimal digits at p; returns the end.  At most 20 bytes. */
char *put_decimal(char *p, uint64_t u);

#endif
