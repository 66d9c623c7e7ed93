/*
 * The text of numbers: the one place where the program's lines are
 * formatted and its real numbers read.
 *
 * The bytes are always those of the C library: format_line gives what
 * snprintf gives, read_real what strtod says.  With glibc, on a target
 * with 128-bit integers that does double arithmetic in double, a fast
 * path does the common cases with code of its own, proven to agree with
 * glibc's: an exact fixed-point writer, and an exact reader of short
 * decimals (Clinger's fast path).  Everywhere else, and in particular
 * with MinGW, which must keep msvcrt's text, both are plain vsnprintf
 * and strtod.
 *
 * The fast path also steps aside, to the C library, when the process is
 * not in the state it is proven for: a decimal point other than '.'
 * (LC_NUMERIC) or a rounding mode other than to nearest, both of which
 * change what printf and strtod give.
 *
 * Only C headers here: with MinGW a C++ library header would switch the
 * formatted streams to MinGW's own.
 */
#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "printf_like.h"

/*
 * Room for any line the program formats, its NUL included.  The longest
 * is a result line whose x and result are near -DBL_MAX: 663 bytes with
 * its '\n', since "%.12lf" of -DBL_MAX takes 323 and "%lf" 317.
 */
enum { text_line_max = 1024 };

/*
 * Formats like snprintf(buf, size, fmt, ...) and returns the same length;
 * buf is always NUL-terminated when size > 0, and untouched when it is 0.
 * The fast path handles literal text, "%%", "%d" (int), and "%f", "%lf",
 * "%.Nf" and "%.Nlf" (double; N decimal digits, the precision, at most
 * 17).  It writes a double's exact binary value, its integer part in full
 * and its fraction rounded to N digits, to nearest with ties to even, as
 * glibc does; infinities and NaN as "inf" and "nan", with the sign bit's
 * '-'.  A line goes to vsnprintf unchanged when its format holds anything
 * else (flags, widths, other conversions, a precision past 17), when it
 * prints a finite double of magnitude 2^63 or more, and when it does not
 * fit whole in size with room to spare for each conversion's widest text;
 * vsnprintf then cuts it as snprintf does, and the full length is
 * returned.  The fast path allocates no memory.
 */
PRINTF_LIKE(3, 4)
int format_line(char *buf, size_t size, const char *fmt, ...);
PRINTF_LIKE(3, 0)
int vformat_line(char *buf, size_t size, const char *fmt, va_list ap);

/*
 * The real number that the whole token s[0..n) spells, into *v: true when
 * the token converts in full, exactly as strtod(s, &end) with
 * end == s + n would say, with the same value.  s[n] must be '\0'; a NUL
 * byte before n makes the token not a number, and so does the empty
 * token (n == 0).  *v is set only when the result is true.  A plain
 * decimal (an optional sign, digits with an optional '.', an optional
 * exponent below 10^4) is read on the fast path when it is 0, or when its
 * digits, leading zeros aside, number at most 19 and make at most 2^53
 * and its decimal scale is within 22 of 0: the digits and the power of
 * ten are then exact doubles, and their product or quotient is rounded
 * once, as strtod rounds.  Anything else is strtod's, so values and
 * refusals never differ.  On Windows a token may hold only digits, signs,
 * '.', and e, E, d or D (msvcrt reads a d exponent as e): msvcrt's strtod
 * passes over some other bytes.  errno is not meaningful afterwards.
 */
bool read_real(const char *s, size_t n, double *v);

/*
 * u in decimal digits at p, with no NUL; returns the end.  It takes up
 * to 20 bytes, and serves every runtime: they do not agree on a format
 * for 64-bit integers.
 */
char *put_decimal(char *p, uint64_t u);

#endif
