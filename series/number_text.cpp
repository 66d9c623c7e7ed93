#include "number_text.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/*
 * The fast path needs glibc, whose printf and strtod it is proven equal
 * to, and libstdc++'s std::to_chars and std::from_chars for double.  The
 * C++ headers are included only once glibc is known: with MinGW any of
 * them would switch the formatted streams away from msvcrt's.
 */
#if defined(__GLIBC__)
#include <version>
#if defined(__GLIBCXX__) && defined(__cpp_lib_to_chars)
#define NUMBER_TEXT_FAST 1
#endif
#endif
#ifndef NUMBER_TEXT_FAST
#define NUMBER_TEXT_FAST 0
#endif

#if NUMBER_TEXT_FAST
#include <charconv>
#include <fenv.h>
#include <langinfo.h>
#include <stdlib.h>
#elif defined(__MINGW32__)
/* msvcrt's own strtod: MinGW's <stdlib.h> maps it to a replacement. */
extern "C" double __cdecl strtod(const char *, char **);
#else
#include <stdlib.h>
#endif
#include "mingw_stdio.h"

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

/* Any line the fast path writes fits; a longer one is vsnprintf's. */
constexpr size_t line_max = 2048;

/*
 * Whether printf and strtod read and write numbers as to_chars and
 * from_chars do: '.' as the decimal point, and rounding to nearest.
 */
bool
plain_numbers()
{
	const char *radix = nl_langinfo(RADIXCHAR);

	return radix[0] == '.' && radix[1] == '\0' && fegetround() == FE_TONEAREST;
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
	char digits[10];
	char *d = digits + sizeof digits;
	unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);

	do
		*--d = static_cast<char>('0' + u % 10);
	while ((u /= 10) != 0);
	if (v < 0)
		*p++ = '-';
	size_t len = static_cast<size_t>(digits + sizeof digits - d);
	memcpy(p, d, len);
	return p + len;
}

/*
 * fmt with the arguments in ap, into line; the length, or -1 when fmt
 * holds something the fast path does not do, or the line does not fit.
 */
int
fast_format(char (&line)[line_max], const char *fmt, va_list ap)
{
	char *p = line, *end = line + line_max;
	const char *fmt_end = fmt + strlen(fmt);
	bool checked = false;

	for (const char *f = fmt; *f != '\0';) {
		if (*f != '%') {
			/* The rest of fmt is an upper bound on a literal run. */
			if (end - p < fmt_end - f)
				return -1;
			do
				*p++ = *f++;
			while (*f != '%' && *f != '\0');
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
			for (prec = 0; is_digit(*f); f++) {
				prec = prec * 10 + (*f - '0');
				if (prec > static_cast<int>(line_max))
					return -1;
			}
		}
		if (*f == 'l')
			f++;
		if (*f != 'f')
			return -1;
		f++;
		double v = va_arg(ap, double);
		if (!checked) {
			if (!plain_numbers())
				return -1;
			checked = true;
		}
		std::to_chars_result r =
		    std::to_chars(p, end, v, std::chars_format::fixed, prec);
		if (r.ec != std::errc())
			return -1;
		p = r.ptr;
	}
	return static_cast<int>(p - line);
}

/*
 * Whether s[0..n) is a plain decimal: an optional sign, digits with an
 * optional '.' and at least one digit, then an optional exponent, 'e' or
 * 'E', an optional sign and at least one digit.
 */
bool
plain_decimal(const char *s, size_t n)
{
	const char *end = s + n;
	size_t digits = 0;

	if (s < end && (*s == '+' || *s == '-'))
		s++;
	for (; s < end && is_digit(*s); s++)
		digits++;
	if (s < end && *s == '.')
		for (s++; s < end && is_digit(*s); s++)
			digits++;
	if (digits == 0)
		return false;
	if (s < end && (*s == 'e' || *s == 'E')) {
		s++;
		if (s < end && (*s == '+' || *s == '-'))
			s++;
		if (s == end || !is_digit(*s))
			return false;
		while (s < end && is_digit(*s))
			s++;
	}
	return s == end;
}

}  // namespace

int
vformat_line(char *buf, size_t size, const char *fmt, va_list ap)
{
	char line[line_max];
	va_list aq;
	int n;

	va_copy(aq, ap);
	n = fast_format(line, fmt, aq);
	va_end(aq);
	if (n < 0)
		return vsnprintf(buf, size, fmt, ap);
	if (size > 0) {
		size_t len = static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
		memcpy(buf, line, len);
		buf[len] = '\0';
	}
	return n;
}

bool
read_real(const char *s, size_t n, double *v)
{
	if (plain_decimal(s, n) && plain_numbers()) {
		/* from_chars takes '-' but not '+'. */
		const char *first = *s == '+' ? s + 1 : s;
		double d;
		std::from_chars_result r =
		    std::from_chars(first, s + n, d, std::chars_format::general);
		if (r.ec == std::errc() && r.ptr == s + n) {
			*v = d;
			return true;
		}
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

