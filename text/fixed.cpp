#include "fixed.h"

#if NUMBER_TEXT_FAST

/* q < 10^prec in prec digits, prec <= 17: past 10, as 8 last digits and the rest. */
static char *
put_fraction(char *p, uint64_t q, int prec)
{
	if (prec <= 10)
		return put_digits(p, q, prec);
	uint64_t hi = q / 100000000;
	p = put_digits(p, hi, prec - 8);
	return put_digits(p, q - hi * 100000000, 8);
}

/*
 * m 2^-k 10^prec rounded to an integer, to nearest with ties to even,
 * for 64 <= k <= 127: m 10^prec < 2^110, shifted right by k, with the
 * rest masked off and compared with 2^(k-1).  Below 10^prec, since
 * m 2^-k < 2^-11.
 */
static inline uint64_t
small_fraction(uint64_t m, int k, uint64_t ten)
{
	u128 t = static_cast<u128>(m) * ten;
	u128 half = static_cast<u128>(1) << (k - 1);
	u128 rest = t & ((half << 1) - 1);
	uint64_t q = static_cast<uint64_t>(t >> k);

	return q + rounds_up(rest, half, q);
}

/*
 * Finite v with 2^-11 <= |v| < 2^63, so that 1 <= m 2^-52 and k <= 63,
 * and prec >= 1 decimals, by the product of m and 10^prec that fixed.h
 * proves: the text that fixed_carry makes anew when the last digits
 * carry into all 9s.  Its only caller: the values below 2^-11 are
 * fixed_small's, and a carry needs prec >= 1 (fixed.h), so that the tie
 * is q's and the text has its '.'.
 */
NOINLINE char *
fixed_other(char *p, double v, int prec)
{
	uint64_t b, m, i, q = 0, rest = 0, ten = text_pow10_u64[prec];

	memcpy(&b, &v, sizeof b);
	if (b & sign_bit)
		*p++ = '-';
	b &= ~sign_bit;
	int k = 1075 - static_cast<int>(b >> 52);
	m = (b & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
	if (k <= 0)
		i = m << -k;
	else {
		i = m >> k;
		q = mul_wide(m << (64 - k), ten, &rest);
	}
	if (rounds_up(rest, sign_bit, q) && ++q == ten) {
		q = 0;
		i++;
	}
	p = put_whole(p, i);
	*p++ = '.';
	return put_fraction(p, q, prec);
}

/*
 * "0." and the prec decimals of the bits b of a |v| from 2^-zero_exp[prec]
 * to 2^-11, prec >= 4.
 */
template <int P>
NOINLINE char *
fixed_small(char *p, uint64_t b, int prec)
{
	prec = prec_of<P>(prec);
	int k = 1075 - static_cast<int>(b >> 52);
	uint64_t m = (b & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;

	uint64_t q = small_fraction(m, k, text_pow10_u64[prec]);

	memcpy(p, "0.", 2);
	return put_fraction(p + 2, q, prec);
}

/*
 * The text [start, end) of v, with carry_digits before at; returns end.
 * When the digits before at are all 9s the text is fixed_other's.
 */
NOINLINE char *
fixed_carry(char *start, char *at, char *end, double v, int prec)
{
	return carry_digits(start, at) ? end : fixed_other(start, v, prec);
}

/* fixed_text's integer part i >= 10 and its fraction f 2^-64. */
template <int P>
NOINLINE char *
fixed_whole(char *p, uint64_t i, uint64_t f, int prec, char *start, double v)
{
	return fixed_fraction<false, P>(put_decimal(p, i), f, prec, start, v);
}

/*
 * Each precision that a caller chooses, made here for the leaf writers
 * too, whose calls of them are never taken.
 */
template char *fixed_small<3>(char *, uint64_t, int);
template char *fixed_small<6>(char *, uint64_t, int);
template char *fixed_small<12>(char *, uint64_t, int);
template char *fixed_small<any_prec>(char *, uint64_t, int);
template char *fixed_whole<3>(char *, uint64_t, uint64_t, int, char *, double);
template char *fixed_whole<6>(char *, uint64_t, uint64_t, int, char *, double);
template char *fixed_whole<12>(char *, uint64_t, uint64_t, int, char *, double);
template char *fixed_whole<any_prec>(char *, uint64_t, uint64_t, int, char *, double);

char *
put_fixed3(char *p, double v)
{
	return fixed_text<false, 3>(p, v, 3);
}

char *
put_fixed6(char *p, double v)
{
	return fixed_text<false, 6>(p, v, 6);
}

char *
put_fixed12(char *p, double v)
{
	return fixed_text<false, 12>(p, v, 12);
}

char *
put_fixed_any(char *p, double v, int prec)
{
	return fixed_text<false, any_prec>(p, v, prec);
}

#endif
