#include "number_text.h"

#include <float.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/*
 * The fast path needs glibc, whose printf and strtod it is proven equal
 * to, 128-bit integers, and double arithmetic done in double
 * (FLT_EVAL_METHOD 0): fast_real's one product or quotient must be
 * rounded once, to double, as strtod rounds.  Everywhere else, and in
 * particular with MinGW, which must keep msvcrt's text, the C library
 * does the numbers.
 */
#if defined(__GLIBC__) && defined(__SIZEOF_INT128__) && defined(FLT_EVAL_METHOD) && \
    FLT_EVAL_METHOD == 0
#define NUMBER_TEXT_FAST 1
#include <langinfo.h>
#include <math.h>
#include <stdlib.h>
#else
#define NUMBER_TEXT_FAST 0
#if defined(__MINGW32__)
/* msvcrt's own strtod: MinGW's <stdlib.h> maps it to a replacement. */
extern "C" double __cdecl strtod(const char *, char **);
#else
#include <stdlib.h>
#endif
#endif
#include "mingw_stdio.h"

/* Defined before its first use, so that it is a constant expression here. */
constexpr uint64_t text_pow10_u64[20] = {
	1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
	1000000000, 10000000000, 100000000000, 1000000000000,
	10000000000000, 100000000000000, 1000000000000000,
	10000000000000000, 100000000000000000, 1000000000000000000,
	10000000000000000000u,
};

namespace {

/* The two digits of each number below 100, "00" to "99". */
const char digit_pairs[] =
	"0001020304050607080910111213141516171819"
	"2021222324252627282930313233343536373839"
	"4041424344454647484950515253545556575859"
	"6061626364656667686970717273747576777879"
	"8081828384858687888990919293949596979899";

/* The kinds of conversion in line_format::sig, two bits each. */
enum { kind_int = 1, kind_fixed = 2 };
constexpr int sig_none = 1;
constexpr int sig_f = sig_none << 2 | kind_fixed;
constexpr int sig_dff = ((sig_none << 2 | kind_int) << 2 | kind_fixed) << 2 | kind_fixed;

/* The widest text of a conversion on the fast path: INT_MIN; a sign, 19 digits, a point. */
constexpr int int_max_len = 11;
constexpr int fixed_max_len = 21;

/* n < 100 in two digits at p. */
inline void
put2(char *p, uint64_t n)
{
	memcpy(p, digit_pairs + 2 * n, 2);
}

/* The high word of the 128-bit product a b; its low word into *lo. */
inline uint64_t
mul_wide(uint64_t a, uint64_t b, uint64_t *lo)
{
#if defined(__SIZEOF_INT128__)
	__extension__ typedef unsigned __int128 wide;
	wide t = static_cast<wide>(a) * b;

	*lo = static_cast<uint64_t>(t);
	return static_cast<uint64_t>(t >> 64);
#else
	/* By 32-bit halves: a b = a1 b1 2^64 + (a1 b0 + a0 b1) 2^32 + a0 b0. */
	uint64_t a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
	uint64_t p01 = a0 * b1, p10 = a1 * b0;
	uint64_t mid = (a0 * b0 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);

	*lo = a * b;
	return a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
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
 * q < 10^n, 1 <= n <= 10, in exactly n digits at p; returns the end.
 * Past two digits, q is made the fixed-point number q c 2^-64, with
 * c = ceil(2^64 / D), D = 10^(n-1) for odd n and 10^(n-2) for even n
 * (5 divides D, so c is floor((2^64 - 1) / D) + 1).  It is q / D + e,
 * with 0 <= e < q 2^-64 < 10^n 2^-64 < 1 / D, as 10^n D <= 10^18 < 2^64.
 * Its integer part, the high word, is q's first one or two digits: the
 * fraction of q / D is at most 1 - 1 / D.  After j multiplies of the
 * low word by 100, exact, the fraction is r / D_j + 100^j e, with
 * D_j = D / 100^j and r = q mod D_j, so the integer part of the next
 * is q's next two digits, by the same bound with D_j for D.
 */
inline char *
put_exact(char *p, uint64_t q, int n)
{
	if (n <= 2) {
		if (n == 1)
			*p = static_cast<char>('0' + q);
		else
			put2(p, static_cast<uint32_t>(q));
		return p + n;
	}
	int lead = 2 - (n & 1);
	uint64_t f, c = UINT64_MAX / text_pow10_u64[n - lead] + 1;
	uint32_t d = static_cast<uint32_t>(mul_wide(q, c, &f));

	if (lead == 1)
		*p = static_cast<char>('0' + d);
	else
		put2(p, d);
	return put_pairs(p + lead, &f, (n - lead) / 2);
}

/*
 * 10^(2 j) <= u < 10^(2 j + 2), 1 <= j <= 4, in decimal; returns the
 * end.  As in put_exact, with D = 10^(2 j) and u D < 10^18: the first
 * one or two digits, then j pairs.
 */
inline char *
put_u32_pairs(char *p, uint32_t u, int j)
{
	uint64_t f, c = UINT64_MAX / text_pow10_u64[2 * j] + 1;
	uint32_t d = static_cast<uint32_t>(mul_wide(u, c, &f));

	if (d < 10)
		*p++ = static_cast<char>('0' + d);
	else {
		put2(p, d);
		p += 2;
	}
	return put_pairs(p, &f, j);
}

/* u in decimal; returns the end.  Inline at -O2 too: the writers that call nothing use it. */
inline char *
put_u32(char *p, uint32_t u) __attribute__((always_inline));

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

/*
 * n bytes from s to d: a piece of a line or a number's text, most often
 * short, by the moves of its own length for each length to 16.
 */
inline void
copy_short(char *d, const char *s, size_t n)
{
	switch (n) {
#define COPY(k) \
	case k: \
		memcpy(d, s, k); \
		break;
	COPY(1) COPY(2) COPY(3) COPY(4) COPY(5) COPY(6) COPY(7) COPY(8)
	COPY(9) COPY(10) COPY(11) COPY(12) COPY(13) COPY(14) COPY(15) COPY(16)
#undef COPY
	case 0:
		break;
	default:
		memcpy(d, s, n);
	}
}

/*
 * n bytes from s to d.  When fast, n <= 16 and d has room for 16: one
 * move of 16 bytes, which also reads s[n, 16) and writes d[n, 16).
 */
template <bool fast>
inline void
copy_piece(char *d, const char *s, size_t n)
{
	if (fast)
		memcpy(d, s, 16);
	else
		copy_short(d, s, n);
}

/* Piece j of lf's literal text at p; returns the end. */
template <bool fast>
inline char *
put_piece(char *p, const line_format &lf, int j)
{
	size_t n = static_cast<size_t>(lf.at[j + 1] - lf.at[j]);

	copy_piece<fast>(p, lf.text + lf.at[j], n);
	return p + n;
}

/*
 * The line of n bytes at line, as snprintf leaves it in buf when size
 * is too small: cut to size - 1 bytes and a NUL.  Returns n.
 */
int
cut(char *buf, size_t size, const char *line, int n)
{
	if (size > 0) {
		size_t len = static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
		memcpy(buf, line, len);
		buf[len] = '\0';
	}
	return n;
}

bool
is_digit(char c)
{
	return c >= '0' && c <= '9';
}

/* A line by the C library, with its length, as vsnprintf gives it. */
PRINTF_LIKE(3, 4)
int
library_line(char *buf, size_t size, const char *fmt, ...)
{
	va_list ap;
	int n;

	va_start(ap, fmt);
	n = vsnprintf(buf, size, fmt, ap);
	va_end(ap);
	return n;
}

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
 * Whether printf and strtod treat numbers as the fast path does: '.' as
 * the decimal point (LC_NUMERIC), and rounding to nearest.  Only to
 * nearest do 1 + 2^-60 and 1 - 2^-60 both round back to 1: upward
 * rounding takes the first to 1 + 2^-52, downward and toward zero take
 * the second to 1 - 2^-53.
 */
bool
plain_numbers()
{
	/* 1 and 2^-60, exact; volatile, so that the sums are done at run time. */
	static volatile double one = 1.0, tiny = 1.0 / static_cast<double>(uint64_t{1} << 60);
	const char *radix = nl_langinfo(RADIXCHAR);

	return radix[0] == '.' && radix[1] == '\0' && one + tiny == one &&
	    one - tiny == one;
}

/* plain_numbers() as the batch found it, kept in text_batch_plain. */
inline bool
plain_batch()
{
	if (text_batch_plain < 0)
		text_batch_plain = plain_numbers();
	return text_batch_plain != 0;
}

/* v in decimal, as "%d" prints it, INT_MIN included; at most 11 bytes. */
inline char *
put_int(char *p, int v)
{
	unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);

	if (v < 0)
		*p++ = '-';
	return put_u32(p, u);
}

/* q < 10^prec in prec digits, prec <= 17: past 10, as 8 last digits and the rest. */
char *
put_fraction(char *p, uint64_t q, int prec)
{
	if (prec <= 10)
		return put_exact(p, q, prec);
	uint64_t hi = q / 100000000;
	p = put_exact(p, hi, prec - 8);
	return put_exact(p, q - hi * 100000000, 8);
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
 * m 2^-k 10^prec rounded to an integer, to nearest with ties to even,
 * for 64 <= k <= 127: m 10^prec < 2^110, shifted right by k, with the
 * rest masked off and compared with 2^(k-1).  Below 10^prec, since
 * m 2^-k < 2^-11.
 */
inline uint64_t
small_fraction(uint64_t m, int k, uint64_t ten)
{
	u128 t = static_cast<u128>(m) * ten;
	u128 half = static_cast<u128>(1) << (k - 1);
	u128 rest = t & ((half << 1) - 1);
	uint64_t q = static_cast<uint64_t>(t >> k);

	return q + (rest > half || (rest == half && (q & 1) != 0));
}

/*
 * Finite v with |v| < 2^63 and prec decimals by the product of m and
 * 10^prec that number_text.h proves: the text of fixed_text, for the
 * values outside its peeling of the fraction, and those whose last
 * digits carry.
 */
NOINLINE char *
fixed_other(char *p, double v, int prec)
{
	uint64_t b, m, i, q = 0, ten = text_pow10_u64[prec];
	bool up = false;

	memcpy(&b, &v, sizeof b);
	if (b & sign_bit)
		*p++ = '-';
	b &= ~sign_bit;
	int be = static_cast<int>(b >> 52), k = 1074;
	m = b & ((uint64_t{1} << 52) - 1);
	if (be != 0) {
		m |= uint64_t{1} << 52;
		k = 1075 - be;
	}
	if (k <= 0)
		i = m << -k;
	else if (k <= 64) {
		i = m >> (k - 1) >> 1;
		uint64_t rest, half = sign_bit;
		q = mul_wide(m << (64 - k), ten, &rest);
		up = rest > half || (rest == half && ((prec > 0 ? q : i) & 1) != 0);
	} else {
		i = 0;
		if (k < 128)
			q = small_fraction(m, k, ten);
	}
	if (up && ++q == ten) {
		q = 0;
		i++;
	}
	p = put_whole(p, i);
	if (prec > 0) {
		*p++ = '.';
		p = put_fraction(p, q, prec);
	}
	return p;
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
inline char *
fixed_edge(char *p, uint64_t b, int prec, uint64_t top)
{
	if (b >= inf_bits) {
		memcpy(p, b == inf_bits ? "inf" : "nan", 3);
		return p + 3;
	}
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
 * v with prec decimals as "%.*f" prints it, for |v| < 2^63, infinities
 * and NaN, and prec <= 17, by the writer proven in number_text.h; at
 * most 38 bytes.  Made inline in a writer of its own for each of the
 * program's precisions, in which prec is a constant.  The leaf one
 * calls nothing, for a caller that then needs no registers saved: it
 * takes any v, and gives null for the texts that need a call (a finite
 * |v| >= 2^63, below 2^-11 but not all zeros, an integer part of 2^32
 * or more, or a carry into all 9s), which the caller makes otherwise.
 */
template <bool leaf>
inline char *
fixed_text(char *p, double v, int prec) __attribute__((always_inline));

/*
 * "0." and the prec decimals of the bits b of a |v| from 2^-zero_exp[prec]
 * to 2^-11, prec >= 4.
 */
NOINLINE char *
fixed_small(char *p, uint64_t b, int prec)
{
	int k = 1075 - static_cast<int>(b >> 52);
	uint64_t m = (b & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;

	uint64_t q = small_fraction(m, k, text_pow10_u64[prec]);

	memcpy(p, "0.", 2);
	switch (prec) {
	case 6:
		return put_fraction(p + 2, q, 6);
	case 12:
		return put_fraction(p + 2, q, 12);
	}
	return put_fraction(p + 2, q, prec);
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
 * The text [start, end) of v, with carry_digits before at; returns end.
 * When the digits before at are all 9s the text is fixed_other's.
 */
NOINLINE char *
fixed_carry(char *start, char *at, char *end, double v, int prec)
{
	return carry_digits(start, at) ? end : fixed_other(start, v, prec);
}

template <bool leaf>
inline char *
fixed_fraction(char *p, uint64_t f, int prec, char *start, double v) __attribute__((always_inline));

/*
 * The '.' and prec >= 1 decimals of the fraction f 2^-64 at p, peeled
 * from f, with the carry of fixed_carry when the last digits round up
 * to 100 (10); returns the end.  The leaf one gives null for a carry
 * into a text of all 9s.
 */
template <bool leaf>
inline char *
fixed_fraction(char *p, uint64_t f, int prec, char *start, double v)
{
	*p++ = '.';
	if (prec == 6) {
		/*
		 * q = floor(f 10^6) by one product, rounded to even on its
		 * exact rest, as number_text.h proves; its six digits by
		 * products exact for q < 10^8: 109951163 = ceil(2^40 /
		 * 10^4) exceeds 2^40 / 10^4 by less than 2^40 / 10^12, so
		 * q * 109951163 >> 40 is q / 10^4 (the quotient is at most
		 * q / 10^12 < 10^-4 too large, the fraction of q / 10^4 at
		 * most 1 - 10^-4); n * 5243 >> 19 is n / 100 for n < 43699.
		 */
		uint64_t rest, q = mul_wide(f, 1000000, &rest);
		q += rest > sign_bit - (q & 1);
		if (q == 1000000) {
			memcpy(p, "000000", 6);
			if (leaf)
				return carry_digits(start, p) ? p + 6 : nullptr;
			return fixed_carry(start, p, p + 6, v, prec);
		}
		uint32_t hi = static_cast<uint32_t>(q * 109951163 >> 40),
		    lo = static_cast<uint32_t>(q) - hi * 10000, mid = lo * 5243 >> 19;
		put2(p, hi);
		put2(p + 2, mid);
		put2(p + 4, lo - mid * 100);
		return p + 6;
	}
	if (prec > 1 && (prec & 1) != 0)
		*p++ = static_cast<char>('0' + mul_wide(f, 10, &f));
	p = put_pairs(p, &f, prec / 2 - 1);
	uint32_t unit = prec == 1 ? 10 : 100;
	uint32_t last = static_cast<uint32_t>(mul_wide(f, unit, &f));
	last += f > sign_bit - (last & 1);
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

/* fixed_text's integer part i >= 10 and its fraction f 2^-64. */
NOINLINE char *
fixed_whole(char *p, uint64_t i, uint64_t f, int prec, char *start, double v)
{
	p = put_decimal(p, i);
	switch (prec) {
	case 3:
		return fixed_fraction<false>(p, f, 3, start, v);
	case 6:
		return fixed_fraction<false>(p, f, 6, start, v);
	case 12:
		return fixed_fraction<false>(p, f, 12, start, v);
	}
	return fixed_fraction<false>(p, f, prec, start, v);
}

template <bool leaf>
inline char *
fixed_text(char *p, double v, int prec)
{
	char *start = p;
	uint64_t b;

	memcpy(&b, &v, sizeof b);
	*p = '-';
	p += b >> 63;
	b &= ~sign_bit;
	if (b - whole_low_bits >= two63_bits - whole_low_bits) {
		char *e = fixed_edge(p, b, prec, two63_bits);
		return e != nullptr || leaf ? e : fixed_small(p, b, prec);
	}
	uint64_t f, i = fixed_split(b, &f);
	if (prec == 0)
		return leaf ? nullptr : put_whole(p, i + (f > sign_bit - (i & 1)));
	if (i < 10) {
		*p = static_cast<char>('0' + i);
		return fixed_fraction<leaf>(p + 1, f, prec, start, v);
	}
	if (!leaf)
		return fixed_whole(p, i, f, prec, start, v);
	if (i > UINT32_MAX)
		return nullptr;
	return fixed_fraction<leaf>(put_u32(p, static_cast<uint32_t>(i)), f, prec, start, v);
}

char *
put_fixed3(char *p, double v)
{
	return fixed_text<false>(p, v, 3);
}

char *
put_fixed6(char *p, double v)
{
	return fixed_text<false>(p, v, 6);
}

char *
put_fixed12(char *p, double v)
{
	return fixed_text<false>(p, v, 12);
}

char *
put_fixed_any(char *p, double v, int prec)
{
	return fixed_text<false>(p, v, prec);
}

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

/*
 * A plain decimal read exactly: an optional sign, digits with an
 * optional '.', then an optional exponent below 10^4, as decimal_exact
 * takes it.  s[n] is the NUL that ends scan_decimal.  False for anything
 * else.
 */
bool
fast_real(const char *s, size_t n, double *v)
{
	const char *p, *end = s + n;
	decimal_scan d;
	long scale, e = 0;
	bool eneg = false;

	p = scan_decimal(s, d);
	if (d.digits == 0)
		return false;
	if (p < end && (*p == 'e' || *p == 'E')) {
		if (++p < end && (*p == '+' || *p == '-'))
			eneg = *p++ == '-';
		if (p == end || !is_digit(*p))
			return false;
		for (; p < end && is_digit(*p); p++)
			if ((e = e * 10 + (*p - '0')) > 9999)
				return false;
	}
	scale = (eneg ? -e : e) - static_cast<long>(d.frac);
	return p == end && decimal_exact(d.w, decimal_sig(s, d), scale, d.neg, v);
}

/*
 * glibc's strtod reads "inf" and "infinity" as HUGE_VAL, and "nan" as
 * NAN, after an optional sign, negated for '-'; it takes their letters in
 * any case, as the locale's tolower has them.  Only the lower-case
 * spellings are read here, which match in every locale; "nan(...)" and
 * any other case are strtod's.  False for anything else.
 */
bool
fast_special(const char *s, size_t n, double *v)
{
	bool neg = false;
	double d;

	if (n > 0 && (*s == '+' || *s == '-')) {
		neg = *s++ == '-';
		n--;
	}
	if ((n == 3 && memcmp(s, "inf", 3) == 0) || (n == 8 && memcmp(s, "infinity", 8) == 0))
		d = HUGE_VAL;
	else if (n == 3 && memcmp(s, "nan", 3) == 0)
		d = static_cast<double>(NAN);
	else
		return false;
	*v = neg ? -d : d;
	return true;
}

#endif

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

/* A value for one conversion: a %d's i, a %f's v, or a %f's text t. */
struct line_arg {
	int i;
	double v;
	const number_text *t;
};

/*
 * lf's line with the values a at p, which has room for it and a NUL,
 * each byte moved exactly; returns the end, where it put the NUL.
 * Without the fast path every value is a text.
 */
char *
assemble(char *p, const line_format &lf, const line_arg *a)
{
	for (int j = 0; j < lf.nconv; j++) {
		p = put_piece<false>(p, lf, j);
		if (a[j].t != nullptr) {
			size_t len = static_cast<size_t>(a[j].t->len);
			copy_short(p, a[j].t->s, len);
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
 * lf's line with the values a, of at most max bytes, into buf as
 * snprintf leaves it, with no byte written past the NUL: made in buf
 * when it fits, and otherwise in room of its own, and cut.  The puts
 * whose lines may not fit, or whose pieces are long, come here, out of
 * line, so that the others need no room but the caller's.
 */
NOINLINE int
put_exact(char *buf, size_t size, const line_format &lf, const line_arg *a, size_t max)
{
	char line[text_line_max];

	if (size > max)
		return static_cast<int>(assemble(buf, lf, a) - buf);
	return cut(buf, size, line, static_cast<int>(assemble(line, lf, a) - line));
}

/* The whole token as strtod reads it, or false. */
bool
strtod_token(const char *s, size_t n, double *v)
{
	char *end;
	double d = strtod(s, &end);

	if (n == 0 || end != s + n)
		return false;
	*v = d;
	return true;
}

#ifdef _WIN32
/*
 * Bytes that may stand in a number on Windows.  msvcrt's strtod skips
 * some bytes outside them (a trailing 0xff, say) as if they were not
 * there; it reads a d or D exponent as e.
 */
bool
number_bytes(const char *s, size_t n)
{
	for (size_t i = 0; i < n; i++) {
		char c = s[i];
		if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' ||
		    c == 'e' || c == 'E' || c == 'd' || c == 'D'))
			return false;
	}
	return true;
}
#endif

}  // namespace

int text_batch_plain = -1;

const double text_pow10[23] = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

char *
put_decimal(char *p, uint64_t u)
{
	if (u <= UINT32_MAX)
		return put_u32(p, static_cast<uint32_t>(u));
	uint64_t hi = u / 100000000;
	p = put_decimal(p, hi);
	return put_exact(p, u - hi * 100000000, 8);
}

void
text_begin_batch(void)
{
#if NUMBER_TEXT_FAST
	text_batch_plain = plain_numbers();
#endif
}

line_format
line_format_of(const char *fmt)
{
	line_format lf;
	int len = 0, max = 0, longest = 0;

	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	lf.sig = sig_none;
	for (const char *f = fmt; *f != '\0';) {
		if (*f == '%' && f[1] == '%') {
			if (len == line_text_max)
				goto refused;
			lf.text[len++] = '%';
			f += 2;
			continue;
		}
		if (*f != '%') {
			for (; *f != '\0' && *f != '%'; f++) {
				if (len == line_text_max)
					goto refused;
				lf.text[len++] = *f;
			}
			continue;
		}
		f++;
		int prec = -1;
		if (*f == 'd')
			f++;
		else {
			prec = 6;
			if (*f == '.') {
				f++;
				if (!is_digit(*f))
					goto refused;
				for (prec = 0; is_digit(*f); f++)
					if ((prec = prec * 10 + (*f - '0')) > 17)
						goto refused;
			}
			if (*f == 'l')
				f++;
			if (*f != 'f')
				goto refused;
			f++;
		}
		if (lf.nconv == line_conv_max)
			goto refused;
		lf.prec[lf.nconv] = static_cast<signed char>(prec);
		lf.sig = lf.sig << 2 | (prec < 0 ? kind_int : kind_fixed);
		max += prec < 0 ? int_max_len : fixed_max_len + prec;
		longest = len - lf.at[lf.nconv] > longest ? len - lf.at[lf.nconv] : longest;
		lf.at[++lf.nconv] = static_cast<unsigned char>(len);
	}
	lf.at[lf.nconv + 1] = static_cast<unsigned char>(len);
	lf.fast_max = len + max;
	lf.short_pieces = longest <= 16 && len - lf.at[lf.nconv] <= 16;
	lf.short_prec = lf.sig == sig_f && lf.short_pieces ? lf.prec[0] : -2;
	lf.d3f12_least = SIZE_MAX;
	if (lf.sig == sig_dff && lf.short_pieces && len - lf.at[3] < 16 && lf.prec[1] == 3 &&
	    lf.prec[2] == 12) {
		for (int j = 0; j <= 3; j++) {
			lf.len[j] = static_cast<unsigned char>(lf.at[j + 1] - lf.at[j]);
			memcpy(lf.piece[j], lf.text + lf.at[j], 16);
		}
		lf.d3f12_least = text_line_max - 1;
	}
	return lf;
refused:
	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	lf.short_prec = -2;
	lf.d3f12_least = SIZE_MAX;
	return lf;
}

/*
 * Each put_line makes its line in buf by moves of 16 bytes when its
 * pieces and texts are that short and buf has room for 16 more bytes
 * than the longest that the line can be, and otherwise by put_exact.
 */
int
put_line(char *buf, size_t size, const line_format &lf)
{
	if (lf.sig != sig_none)
		return -1;
	size_t n = lf.at[1];
	if (!lf.short_pieces || size < n + 16)
		return put_exact(buf, size, lf, nullptr, n);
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
	if (plain_batch() && fast_value(v)) {
		size_t max = static_cast<size_t>(lf.fast_max);
		if (!lf.short_pieces || size < max + 16) {
			line_arg a = {0, v, nullptr};
			return put_exact(buf, size, lf, &a, max);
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
	if (plain_batch() && fast_value(a) && fast_value(b)) {
		size_t max = static_cast<size_t>(lf.fast_max);
		if (!lf.short_pieces || size < max + 16) {
			line_arg args[3] = {{i, 0.0, nullptr}, {0, a, nullptr}, {0, b, nullptr}};
			return put_exact(buf, size, lf, args, max);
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
 * A d3f12 line with size of text_line_max or more, in the plain state,
 * is made here by one move of 16 bytes for each piece, the last with
 * the NUL after it, and writers inlined that call nothing, so that no
 * register needs saving for them.  Any such line, its NUL included,
 * fits in text_line_max bytes, and its scratch too when the writers
 * take it, so that when they do not, put_dff makes the same bytes with
 * that size; any other line is put_dff's.
 */
int
put_line(char *buf, size_t size, const line_format &lf, int i, double a, double b)
{
#if NUMBER_TEXT_FAST
	if (size > lf.d3f12_least && text_batch_plain == 1) {
		char *e = buf + lf.len[0];
		memcpy(buf, lf.piece[0], 16);
		e = put_int(e, i);
		memcpy(e, lf.piece[1], 16);
		e = fixed_text<true>(e + lf.len[1], a, 3);
		if (e == nullptr)
			return put_dff(buf, text_line_max, lf, i, a, b);
		memcpy(e, lf.piece[2], 16);
		e = fixed_text<true>(e + lf.len[2], b, 12);
		if (e == nullptr)
			return put_dff(buf, text_line_max, lf, i, a, b);
		memcpy(e, lf.piece[3], 16);
		return static_cast<int>(e + lf.len[3] - buf);
	}
#endif
	return put_dff(buf, size, lf, i, a, b);
}

void
number_text_of(number_text &t, double v, int prec)
{
#if NUMBER_TEXT_FAST
	if (prec >= 0 && prec <= 17 && plain_batch() && fast_value(v)) {
		char *end = put_fixed(t.s, v, prec);
		*end = '\0';
		t.prec = prec;
		t.len = static_cast<int>(end - t.s);
		return;
	}
#endif
	t.s[0] = '\0';
	t.prec = t.len = -1;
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
		return put_exact(buf, size, lf, &a, n);
	}
	memcpy(buf, lf.text, 16);
	memcpy(buf + n0, t.s, 16);
	memcpy(buf + n0 + len, lf.text + n0, 16);
	buf[n] = '\0';
	return static_cast<int>(n);
}

int
put_line(char *buf, size_t size, const line_format &lf, double v, number_text *t)
{
#if NUMBER_TEXT_FAST
	size_t max = static_cast<size_t>(lf.fast_max);

	if (lf.short_prec >= 0 && size >= max + 32 && plain_batch() && fast_value(v)) {
		char *s = put_piece<true>(buf, lf, 0), *e = put_fixed(s, v, lf.short_prec);
		size_t len = static_cast<size_t>(e - s);
		e = put_piece<true>(e, lf, 1);
		*e = '\0';
		keep_text(t, s, len, lf.short_prec);
		return static_cast<int>(e - buf);
	}
#endif
	if (lf.sig != sig_f) {
		t->s[0] = '\0';
		t->prec = t->len = -1;
		return -1;
	}
	number_text_of(*t, v, lf.prec[0]);
	return put_line(buf, size, lf, *t);
}

line_pair
line_pair_of(const line_format &lf0, const line_format &lf1)
{
	line_pair lp;
	size_t n0 = lf0.at[1], n1 = lf0.at[2] - n0, n2 = lf1.at[1], n3 = lf1.at[2] - n2;

	memset(&lp, 0, sizeof lp);
	lp.lf0 = &lf0;
	lp.lf1 = &lf1;
	lp.prec = -2;
	/*
	 * The short way is the trace's: 6 decimals in both lines, so that
	 * a first line's text serves as the next pair's second.
	 */
	if (lf0.short_prec != 6 || lf1.short_prec != 6 || n1 + n2 > 16)
		return lp;
	lp.prec = 6;
	lp.len[0] = static_cast<unsigned char>(n0);
	lp.len[1] = static_cast<unsigned char>(n1 + n2);
	lp.len[2] = static_cast<unsigned char>(n3);
	memcpy(lp.piece[0], lf0.text, n0);
	memcpy(lp.piece[1], lf0.text + n0, n1);
	memcpy(lp.piece[1] + n1, lf1.text, n2);
	memcpy(lp.piece[2], lf1.text + n2, n3);
	/* The first line at its longest, the second with 16 bytes of text, 16 of scratch. */
	lp.fast_room = static_cast<size_t>(lf0.fast_max) + n2 + n3 + 32;
	return lp;
}

int
put_line_pair(char *buf, size_t size, const line_pair &lp, double v, number_text *t0,
    const number_text &t1)
{
	int n0 = put_line(buf, size, *lp.lf0, v, t0), n1;

	if (n0 < 0 || static_cast<size_t>(n0) >= size)
		return -1;
	n1 = put_line(buf + n0, size - static_cast<size_t>(n0), *lp.lf1, t1);
	if (n1 < 0 || static_cast<size_t>(n1) >= size - static_cast<size_t>(n0))
		return -1;
	return n0 + n1;
}

int
put_line_pairs(char *buf, size_t size, const line_pair &lp, const double *v, int n,
    number_text *t, int *done)
{
	int j = 0;
	char *p = buf;

#if NUMBER_TEXT_FAST
	const char *prev = t->s;
	size_t plen = static_cast<size_t>(t->len), room = lp.fast_room;
	char *end = buf + size, *last = nullptr;

	/*
	 * Each pair's second line takes the text of the first line before
	 * it where that lies, in buf; the last one is kept in t.  A text
	 * longer than 16 bytes ends the run, after its pair.
	 */
	if (t->prec == lp.prec && plen <= 16 && text_batch_plain > 0) {
		/* The pieces in locals: the stores through p may alias lp. */
		char piece[3][16];
		const size_t l0 = lp.len[0], l1 = lp.len[1], l2 = lp.len[2];
		memcpy(piece, lp.piece, sizeof piece);
		for (; j < n && static_cast<size_t>(end - p) >= room && plen <= 16; j++) {
			memcpy(p, piece[0], 16);
			char *s = p + l0, *e = fixed_text<true>(s, v[j], 6);
			if (e == nullptr)
				break;
			size_t len = static_cast<size_t>(e - s);
			memcpy(e, piece[1], 16);
			e += l1;
			/*
			 * prev may lie fewer than 16 bytes back, when the
			 * pieces are short ("%lf" and "%lf", with "inf"): a
			 * move of a constant 16 reads them all before it
			 * writes, and costs what the copy did.
			 */
			memmove(e, prev, 16);
			e += plen;
			memcpy(e, piece[2], 16);
			p = e + l2;
			prev = last = s;
			plen = len;
		}
		if (p < end)
			*p = '\0';
	}
	if (last != nullptr)
		keep_text(t, last, plen, lp.prec);
#else
	(void)size;
	(void)lp;
	(void)v;
	(void)n;
	(void)t;
#endif
	*done = j;
	return static_cast<int>(p - buf);
}

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
#if NUMBER_TEXT_FAST
	line_format lf = line_format_of(fmt);

	if (lf.sig != 0 && plain_batch()) {
		line_arg a[line_conv_max];
		bool fast = true;
		va_list aq;

		va_copy(aq, ap);
		for (int j = 0; j < lf.nconv; j++) {
			a[j] = line_arg{0, 0.0, nullptr};
			if (lf.prec[j] < 0)
				a[j].i = va_arg(aq, int);
			else
				fast = fast_value(a[j].v = va_arg(aq, double)) && fast;
		}
		va_end(aq);
		if (fast)
			return put_exact(buf, size, lf, a, static_cast<size_t>(lf.fast_max));
	}
#endif
	return vsnprintf(buf, size, fmt, ap);
}

int
format_line(char *buf, size_t size, const char *fmt, ...)
{
	va_list ap;
	int n;

	va_start(ap, fmt);
	n = vformat_line(buf, size, fmt, ap);
	va_end(ap);
	return n;
}

bool
read_real(const char *s, size_t n, double *v)
{
#if NUMBER_TEXT_FAST
	double d;

	if ((fast_real(s, n, &d) || fast_special(s, n, &d)) && plain_batch()) {
		*v = d;
		return true;
	}
#elif defined(_WIN32)
	if (!number_bytes(s, n))
		return false;
#endif
	return strtod_token(s, n, v);
}
