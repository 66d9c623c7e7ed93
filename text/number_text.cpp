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

namespace {

/* 10^k, exact, for k <= 19. */
const uint64_t pow10_int[20] = {
	1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
	1000000000, 10000000000, 100000000000, 1000000000000,
	10000000000000, 100000000000000, 1000000000000000,
	10000000000000000, 100000000000000000, 1000000000000000000,
	10000000000000000000u,
};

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

/* q < 10^n in exactly n digits at p, two at a time from the last; returns the end. */
inline char *
put_digits(char *p, uint64_t q, int n)
{
	char *end = p + n, *d = end;

	for (; n >= 2; n -= 2) {
		d -= 2;
		memcpy(d, digit_pairs + 2 * (q % 100), 2);
		q /= 100;
	}
	if (n != 0)
		*--d = static_cast<char>('0' + q);
	return end;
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

/* A value for one conversion: a %d's i, a %f's v, or a %f's text t. */
struct line_arg {
	int i;
	double v;
	const number_text *t;
};

char *put_number(char *p, const line_arg &a, int prec);

/*
 * lf's line with the values a at p, which has room for it and a NUL;
 * returns the end, where it put the NUL.
 */
char *
assemble(char *p, const line_format &lf, const line_arg *a)
{
	for (int j = 0; j <= lf.nconv; j++) {
		size_t n = static_cast<size_t>(lf.at[j + 1] - lf.at[j]);
		memcpy(p, lf.text + lf.at[j], n);
		p += n;
		if (j == lf.nconv)
			break;
		if (a[j].t != nullptr) {
			size_t len = static_cast<size_t>(a[j].t->len);
			memcpy(p, a[j].t->s, len);
			p += len;
		} else
			p = put_number(p, a[j], lf.prec[j]);
	}
	*p = '\0';
	return p;
}

/*
 * lf's line with the values a into buf, as snprintf cuts it to size,
 * given that it takes at most max bytes (max < text_line_max).
 */
int
put_args(char *buf, size_t size, const line_format &lf, const line_arg *a, size_t max)
{
	char line[text_line_max];

	if (size > max)
		return static_cast<int>(assemble(buf, lf, a) - buf);
	size_t n = static_cast<size_t>(assemble(line, lf, a) - line);
	if (size > 0) {
		size_t cut = n < size ? n : size - 1;
		memcpy(buf, line, cut);
		buf[cut] = '\0';
	}
	return static_cast<int>(n);
}

#if NUMBER_TEXT_FAST

__extension__ typedef unsigned __int128 u128;

constexpr uint64_t sign_bit = uint64_t{1} << 63;
constexpr uint64_t inf_bits = 0x7ff0000000000000u;
/* The bits of 2^63, the bound of the fast path's exact integer part. */
constexpr uint64_t two63_bits = static_cast<uint64_t>(1023 + 63) << 52;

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

/* plain_numbers() as the batch found it: 1 or 0; -1 before the first look. */
int batch_plain = -1;

inline bool
plain_batch()
{
	if (batch_plain < 0)
		batch_plain = plain_numbers();
	return batch_plain != 0;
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
 * and NaN, and prec <= 17, by the writer proven in number_text.h; at
 * most 38 bytes.  Made inline in each of put_fixed's cases, so that the
 * program's precisions are constants in their own writer.
 */
inline char *
fixed_text(char *p, double v, int prec) __attribute__((always_inline));

inline char *
fixed_text(char *p, double v, int prec)
{
	uint64_t b, m, i, q = 0, ten = pow10_int[prec];
	bool up = false;

	memcpy(&b, &v, sizeof b);
	if (b & sign_bit)
		*p++ = '-';
	b &= ~sign_bit;
	if (b >= inf_bits) {
		memcpy(p, b == inf_bits ? "inf" : "nan", 3);
		return p + 3;
	}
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
		u128 t = static_cast<u128>(m << (64 - k)) * ten;
		uint64_t rest = static_cast<uint64_t>(t), half = sign_bit;
		q = static_cast<uint64_t>(t >> 64);
		up = rest > half || (rest == half && ((prec > 0 ? q : i) & 1) != 0);
	} else {
		i = 0;
		if (k < 128) {
			u128 t = static_cast<u128>(m) * ten;
			u128 half = static_cast<u128>(1) << (k - 1);
			u128 rest = t & ((half << 1) - 1);
			q = static_cast<uint64_t>(t >> k);
			up = rest > half || (rest == half && (q & 1) != 0);
		}
	}
	if (up && ++q == ten) {
		q = 0;
		i++;
	}
	if (i < 10)
		*p++ = static_cast<char>('0' + i);
	else
		p = put_decimal(p, i);
	if (prec > 0) {
		*p++ = '.';
		p = put_digits(p, q, prec);
	}
	return p;
}

char *
put_fixed(char *p, double v, int prec)
{
	switch (prec) {
	case 3:
		return fixed_text(p, v, 3);
	case 6:
		return fixed_text(p, v, 6);
	case 12:
		return fixed_text(p, v, 12);
	default:
		return fixed_text(p, v, prec);
	}
}

char *
put_number(char *p, const line_arg &a, int prec)
{
	return prec < 0 ? put_int(p, a.i) : put_fixed(p, a.v, prec);
}

/*
 * A plain decimal read exactly: an optional sign, digits with an
 * optional '.', then an optional exponent, whose digits w, without
 * leading zeros, number at most 19 and make w <= 2^53, with a decimal
 * scale s, |s| <= 22.  Then w and 10^|s| are exact doubles and w 10^s is
 * one correctly rounded product or quotient, which is what strtod gives
 * when it rounds to nearest.  False for anything else.
 */
const double pow10_dbl[23] = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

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

#else /* the C library alone */

inline bool
plain_batch()
{
	return false;
}

inline bool
fast_value(double)
{
	return false;
}

/* Never called: without the fast path a number is always a text here. */
char *
put_number(char *p, const line_arg &, int)
{
	return p;
}

#endif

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

char *
put_decimal(char *p, uint64_t u)
{
	int n = 1;

	while (n < 20 && u >= pow10_int[n])
		n++;
	return put_digits(p, u, n);
}

void
text_begin_batch(void)
{
#if NUMBER_TEXT_FAST
	batch_plain = plain_numbers();
#endif
}

line_format
line_format_of(const char *fmt)
{
	line_format lf;
	int len = 0, max = 0;

	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	lf.sig = sig_none;
	for (const char *f = fmt; *f != '\0';) {
		if (*f != '%' || f[1] == '%') {
			if (len == line_text_max)
				goto refused;
			lf.text[len++] = *f;
			f += *f == '%' ? 2 : 1;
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
		lf.at[++lf.nconv] = static_cast<unsigned char>(len);
	}
	lf.at[lf.nconv + 1] = static_cast<unsigned char>(len);
	lf.fast_max = len + max;
	return lf;
refused:
	memset(&lf, 0, sizeof lf);
	lf.fmt = fmt;
	return lf;
}

int
put_line(char *buf, size_t size, const line_format &lf)
{
	if (lf.sig != sig_none)
		return -1;
	return put_args(buf, size, lf, nullptr, lf.at[1]);
}

int
put_line(char *buf, size_t size, const line_format &lf, double v)
{
	if (lf.sig != sig_f)
		return -1;
	if (plain_batch() && fast_value(v)) {
		line_arg a = {0, v, nullptr};
		return put_args(buf, size, lf, &a, static_cast<size_t>(lf.fast_max));
	}
	return library_line(buf, size, lf.fmt, v);
}

int
put_line(char *buf, size_t size, const line_format &lf, int i, double a, double b)
{
	if (lf.sig != sig_dff)
		return -1;
	if (plain_batch() && fast_value(a) && fast_value(b)) {
		line_arg args[3] = {{i, 0.0, nullptr}, {0, a, nullptr}, {0, b, nullptr}};
		return put_args(buf, size, lf, args, static_cast<size_t>(lf.fast_max));
	}
	return library_line(buf, size, lf.fmt, i, a, b);
}

void
number_text_of(number_text &t, double v, int prec)
{
	t.prec = t.len = -1;
	t.s[0] = '\0';
	if (prec < 0 || prec > 17)
		return;
	t.prec = prec;
#if NUMBER_TEXT_FAST
	if (plain_batch() && fast_value(v)) {
		char *end = put_fixed(t.s, v, prec);
		*end = '\0';
		t.len = static_cast<int>(end - t.s);
		return;
	}
#endif
	t.len = library_line(t.s, sizeof t.s, "%.*f", prec, v);
}

int
put_line(char *buf, size_t size, const line_format &lf, const number_text &t)
{
	if (lf.sig != sig_f || t.prec != lf.prec[0] || t.len < 0)
		return -1;
	line_arg a = {0, 0.0, &t};
	return put_args(buf, size, lf, &a, static_cast<size_t>(lf.at[2] + t.len));
}

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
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
			return put_args(buf, size, lf, a, static_cast<size_t>(lf.fast_max));
	}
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

	if (fast_real(s, n, &d) && plain_batch()) {
		*v = d;
		return true;
	}
#elif defined(_WIN32)
	if (!number_bytes(s, n))
		return false;
#endif
	return strtod_token(s, n, v);
}
