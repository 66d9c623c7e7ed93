#include "round_trip.h"

#include <float.h>
#include <stdio.h>
#include <string.h>

#if defined(__MINGW32__)
/*
 * msvcrt's own strtod: MinGW's <stdlib.h> maps it to a replacement, and
 * under C++ switches the formatted streams to MinGW's own.
 */
extern "C" double __cdecl strtod(const char *, char **);
#else
#include <stdlib.h>
#endif

#include "mingw_stdio.h"

/* Copies s to q, with its NUL, and returns the end of the copy. */
static char *
put_str(char *q, const char *s)
{
	while ((*q = *s++) != '\0')
		q++;
	return q;
}

/* The exponent after %e's 'e': a sign and two or three digits. */
static int
exponent_of(const char *s)
{
	int sign = *s == '-' ? -1 : 1, x = 0;

	for (s++; *s >= '0' && *s <= '9'; s++)
		x = 10 * x + (*s - '0');
	return sign * x;
}

/*
 * The digits of |v| (finite, nonzero) to p significant digits, as the C
 * runtime's "%.*e" rounds them, at d, and its decimal exponent at *x;
 * true when they read back to v.  glibc's and msvcrt's %e are exact to
 * 17 digits, which always suffice, and their exponents differ only in
 * their width, which is read here.
 */
static bool
digits_of(double v, int p, char *d, int *x)
{
	char e[48], *end;
	const char *s = e;
	int n = 0;

	snprintf(e, sizeof e, "%.*e", p - 1, v);
	if (strtod(e, &end) != v)
		return false;
	if (*s == '-')
		s++;
	for (; *s != 'e'; s++)
		if (*s >= '0' && *s <= '9')
			d[n++] = *s;
	d[n] = '\0';
	*x = exponent_of(s + 1);
	return true;
}

/*
 * Most doubles need 16 or 17 digits, so 16 is tried first, then 17 or
 * 15.  A normal double whose fewest are p <= 15 digits has them as the
 * first p of its 15, the rest zeros: a decimal of 15 significant digits
 * or fewer reads as a double that prints back as that decimal at 15
 * digits (DBL_DIG), so three tries suffice.  A subnormal has fewer bits
 * than that takes: its count rises from 1.  A report row of the typical
 * batch, five numbers, took 31,000 instructions so, against 49,000 when
 * the count rose from 1 below 15.
 */
static int
fewest_digits(double v, char *d, int *x)
{
	int p;

	if (!digits_of(v, 16, d, x)) {
		digits_of(v, 17, d, x);
		return 17;
	}
	if (!digits_of(v, 15, d, x))
		return 16;	/* d holds the 16 still: a failed try writes nothing */
	if (v > -DBL_MIN && v < DBL_MIN) {
		for (p = 1; !digits_of(v, p, d, x); p++)
			;
		return p;
	}
	for (p = 15; p > 1 && d[p - 1] == '0'; p--)
		;
	d[p] = '\0';
	return p;
}

int
put_round_trip(char *buf, double v)
{
	char d[24], *q = buf;
	int p, x;

	if (v != v)
		return static_cast<int>(put_str(buf, "nan") - buf);
	if (v < 0 || (v == 0 && 1 / v < 0))
		*q++ = '-';
	if (v == 0 || v - v != 0)
		return static_cast<int>(put_str(q, v == 0 ? "0" : "inf") - buf);
	p = fewest_digits(v, d, &x);
	if (x < -4 || x >= 17) {
		*q++ = d[0];
		if (p > 1) {
			*q++ = '.';
			q = put_str(q, d + 1);
		}
		q += sprintf(q, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
	} else if (x < 0) {
		q = put_str(q, "0.");
		for (int i = x; i < -1; i++)
			*q++ = '0';
		q = put_str(q, d);
	} else {
		for (int i = 0; i <= x || i < p; i++) {
			if (i == x + 1)
				*q++ = '.';
			*q++ = i < p ? d[i] : '0';
		}
		*q = '\0';
	}
	return static_cast<int>(q - buf);
}
