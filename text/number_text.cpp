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
 * does it all.
 */
#if defined(__GLIBC__) && defined(__SIZEOF_INT128__) && defined(FLT_EVAL_METHOD) && \
    FLT_EVAL_METHOD == 0
#define NUMBER_TEXT_FAST 1
#include <langinfo.h>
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

char *
put_decimal(char *p, uint64_t u)
{
	char digits[20], *d = digits + sizeof digits;

	do
		*--d = static_cast<char>('0' + u % 10);
	while ((u /= 10) != 0);
	size_t len = static_cast<size_t>(digits + sizeof digits - d);
	memcpy(p, d, len);
	return p + len;
}

/* The whole token as strtod reads it, or false. */
static bool
strtod_token(const char *s, size_t n, double *v)
{
	char *end;
	double d = strtod(s, &end);

	if (n == 0 || end != s + n)
		return false;
	*v = d;
	return true;
}

#if NUMBER_TEXT_FAST

namespace {

__extension__ typedef unsigned __int128 u128;

/* 10^k, exact, as integers for k <= 17 and as doubles for k <= 22. */
const uint64_t pow10_int[18] = {
	1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
	1000000000, 10000000000, 100000000000, 1000000000000,
	10000000000000, 100000000000000, 1000000000000000,
	10000000000000000, 100000000000000000,
};
const double pow10_dbl[23] = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

/*
 * The room that a "%f" wants: put_fixed writes 38 bytes at the most, a
 * sign, 19 digits, a point and 17 more; 2 are to spare.
 */
constexpr long fixed_max = 40;

/* 2^63, the bound of put_fixed's exact integer part. */
constexpr double two63 = 9223372036854775808.0;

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

bool
is_digit(char c)
{
	return c >= '0' && c <= '9';
}

/* v in decimal, as "%d" prints it, INT_MIN included; at most 11 bytes. */
char *
put_int(char *p, int v)
{
	unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);

	if (v < 0)
		*p++ = '-';
	return put_decimal(p, u);
}

/*
 * v with prec decimals as "%.*f" prints it, for |v| < 2^63, infinities
 * and NaN, and prec <= 17.  The sign is the sign bit's, as glibc prints
 * it ("-0.000", "-nan").  The integer part i is exact, and so is the
 * fraction v - i = m 2^-k.  Its digits are m 10^prec 2^-k rounded to
 * nearest, ties to the even last digit; m 10^prec < 2^110 fits in 128
 * bits, and from k = 128 on the quotient rounds to 0.  A round up to
 * 10^prec carries into i.
 */
char *
put_fixed(char *p, double v, int prec)
{
	uint64_t bits, m, q = 0, i;

	memcpy(&bits, &v, sizeof bits);
	if (bits >> 63) {
		*p++ = '-';
		v = -v;
	}
	if (v != v || v > DBL_MAX) {
		memcpy(p, v != v ? "nan" : "inf", 3);
		return p + 3;
	}
	i = static_cast<uint64_t>(v);
	double f = v - static_cast<double>(i);
	if (f != 0) {
		memcpy(&bits, &f, sizeof bits);
		int be = static_cast<int>(bits >> 52);
		int k = be == 0 ? 1074 : 1075 - be;
		m = bits & ((uint64_t{1} << 52) - 1);
		if (be != 0)
			m |= uint64_t{1} << 52;
		if (k < 128) {
			u128 t = static_cast<u128>(m) * pow10_int[prec];
			u128 half = static_cast<u128>(1) << (k - 1);
			u128 r = t & ((half << 1) - 1);
			q = static_cast<uint64_t>(t >> k);
			uint64_t last = prec > 0 ? q : i;
			if (r > half || (r == half && (last & 1) != 0))
				q++;
			if (q == pow10_int[prec]) {
				q = 0;
				i++;
			}
		}
	}
	p = put_decimal(p, i);
	if (prec > 0) {
		*p++ = '.';
		for (int j = prec - 1; j >= 0; j--) {
			p[j] = static_cast<char>('0' + q % 10);
			q /= 10;
		}
		p += prec;
	}
	return p;
}

/*
 * fmt with the arguments in ap, into buf and a NUL within size bytes;
 * the length, or -1 when fmt holds something the fast path does not do,
 * or the line does not fit.  What it wrote is then scratch.
 */
int
fast_format(char *buf, size_t size, const char *fmt, va_list ap)
{
	char *p = buf, *end;
	bool checked = false;

	if (size == 0)
		return -1;
	end = buf + size - 1;
	for (const char *f = fmt; *f != '\0';) {
		if (*f != '%') {
			if (p == end)
				return -1;
			*p++ = *f++;
			continue;
		}
		f++;
		if (*f == '%') {
			if (p == end)
				return -1;
			*p++ = *f++;
			continue;
		}
		if (*f == 'd') {
			f++;
			if (end - p < 11)
				return -1;
			p = put_int(p, va_arg(ap, int));
			continue;
		}
		int prec = 6;
		if (*f == '.') {
			f++;
			if (!is_digit(*f))
				return -1;
			for (prec = 0; is_digit(*f); f++)
				if ((prec = prec * 10 + (*f - '0')) > 17)
					return -1;
		}
		if (*f == 'l')
			f++;
		if (*f != 'f')
			return -1;
		f++;
		double v = va_arg(ap, double);
		if (!checked && !plain_numbers())
			return -1;
		checked = true;
		if (end - p < fixed_max || (v >= two63 && v <= DBL_MAX) ||
		    (v <= -two63 && v >= -DBL_MAX))
			return -1;
		p = put_fixed(p, v, prec);
	}
	*p = '\0';
	return static_cast<int>(p - buf);
}

/*
 * A plain decimal read exactly: an optional sign, digits with an
 * optional '.', then an optional exponent, whose digits w, without
 * leading zeros, number at most 19 and make w <= 2^53, with a decimal
 * scale s, |s| <= 22.  Then w and 10^|s| are exact doubles and w 10^s is
 * one correctly rounded product or quotient, which is what strtod gives
 * when it rounds to nearest.  False for anything else.
 */
bool
fast_real(const char *s, size_t n, double *v)
{
	const char *p = s, *end = s + n;
	uint64_t w = 0;
	int digits = 0, scale = 0, e = 0;
	bool neg = false, any = false, eneg = false;

	if (p < end && (*p == '+' || *p == '-'))
		neg = *p++ == '-';
	for (bool frac = false;; p++) {
		if (p < end && *p == '.' && !frac) {
			frac = true;
			continue;
		}
		if (p == end || !is_digit(*p))
			break;
		any = true;
		scale -= frac;
		if (w == 0 && *p == '0')
			continue;
		if (++digits > 19)
			return false;
		w = w * 10 + static_cast<uint64_t>(*p - '0');
	}
	if (!any)
		return false;
	if (p < end && (*p == 'e' || *p == 'E')) {
		if (++p < end && (*p == '+' || *p == '-'))
			eneg = *p++ == '-';
		if (p == end || !is_digit(*p))
			return false;
		for (; p < end && is_digit(*p); p++)
			if ((e = e * 10 + (*p - '0')) > 9999)
				return false;
		scale += eneg ? -e : e;
	}
	if (p != end || w > uint64_t{1} << 53 || (w != 0 && (scale < -22 || scale > 22)))
		return false;
	double d = static_cast<double>(w);
	if (w != 0)
		d = scale >= 0 ? d * pow10_dbl[scale] : d / pow10_dbl[-scale];
	*v = neg ? -d : d;
	return true;
}

}  // namespace

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
	va_list aq;
	int n;

	va_copy(aq, ap);
	n = fast_format(buf, size, fmt, aq);
	va_end(aq);
	return n >= 0 ? n : vsnprintf(buf, size, fmt, ap);
}

bool
read_real(const char *s, size_t n, double *v)
{
	double d;

	if (fast_real(s, n, &d) && plain_numbers()) {
		*v = d;
		return true;
	}
	return strtod_token(s, n, v);
}

#else /* the C library alone */

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
	return vsnprintf(buf, size, fmt, ap);
}

#ifdef _WIN32
/*
 * Bytes that may stand in a number on Windows.  msvcrt's strtod skips
 * some bytes outside them (a trailing 0xff, say) as if they were not
 * there; it reads a d or D exponent as e.
 */
static bool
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

bool
read_real(const char *s, size_t n, double *v)
{
#ifdef _WIN32
	if (!number_bytes(s, n))
		return false;
#endif
	return strtod_token(s, n, v);
}

#endif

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

