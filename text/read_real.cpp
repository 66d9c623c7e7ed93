#include "read_real.h"

#include <stdint.h>

#if NUMBER_TEXT_FAST
#include <stdlib.h>
#elif defined(__MINGW32__)
/* msvcrt's own strtod: MinGW's <stdlib.h> maps it to a replacement. */
extern "C" double __cdecl strtod(const char *, char **);
#else
#include <stdlib.h>
#endif
#include "mingw_stdio.h"

#if NUMBER_TEXT_FAST

/*
 * A plain decimal read exactly: an optional sign, digits with an
 * optional '.', then an optional exponent below 10^4, as decimal_exact
 * takes it.  s[n] is the NUL that ends scan_decimal and scan_exponent
 * (a NUL before it stops them short of s + n).  False for anything
 * else.
 */
static bool
fast_real(const char *s, size_t n, double *v)
{
	const char *p;
	decimal_scan d;
	long e = 0;

	p = scan_decimal(s, d);
	if (d.digits == 0)
		return false;
	if (*p == 'e' || *p == 'E')
		p = scan_exponent(p + 1, &e);
	return p == s + n && decimal_exact(d.w, decimal_sig(s, d), e - static_cast<long>(d.frac), d.neg, v);
}

/*
 * "inf", "infinity" or "nan" after an optional sign, in lower case, as
 * scan_special reads them, negated for '-' as glibc's strtod negates
 * them, the NaN's sign bit included.  "nan(...)" and any other case are
 * strtod's.  False for anything else.
 */
static bool
fast_special(const char *s, size_t n, double *v)
{
	const char *p = s + (*s == '+' || *s == '-');
	double d;

	if (scan_special(p, &d) != s + n)
		return false;
	*v = *s == '-' ? -d : d;
	return true;
}

#endif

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
#if NUMBER_TEXT_FAST
	double d;

	if ((fast_real(s, n, &d) || fast_special(s, n, &d)) && text_plain()) {
		*v = d;
		return true;
	}
#elif defined(_WIN32)
	if (!number_bytes(s, n))
		return false;
#endif
	return strtod_token(s, n, v);
}
