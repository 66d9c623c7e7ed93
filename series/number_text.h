/*
 * The text of numbers: the one place where the program's lines are
 * formatted and its real numbers read.
 *
 * The bytes are always those of the C library: format_line gives what
 * snprintf gives, read_real what strtod says.  With glibc and libstdc++
 * (std::to_chars and std::from_chars) a fast path does the common
 * cases itself, where the two are proven to agree; everywhere else, and
 * in particular with MinGW, which must keep msvcrt's text, both are
 * plain vsnprintf and strtod.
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

/*
 * Formats like snprintf(buf, size, fmt, ...) and returns the same length;
 * buf is always NUL-terminated when size > 0, and untouched when it is 0.
 * The fast path handles literal text, "%%", "%d" (int), and "%f", "%lf",
 * "%.Nf" and "%.Nlf" (double; N decimal digits, the precision).  A format
 * with anything else, flags, widths and other conversions included, goes
 * to vsnprintf unchanged, as does a line that may pass 2 KiB.  Output that
 * does not fit in size is cut as snprintf cuts it: the full length is
 * returned.  No heap allocation.
 */
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
int format_line(char *buf, size_t size, const char *fmt, ...);
#if defined(__GNUC__)
__attribute__((format(printf, 3, 0)))
#endif
int vformat_line(char *buf, size_t size, const char *fmt, va_list ap);

/*
 * The real number that the whole token s[0..n) spells, into *v: true when
 * the token converts in full, exactly as strtod(s, &end) with
 * end == s + n would say, with the same value.  s[n] must be '\0'; a NUL
 * byte before n makes the token not a number, and so does the empty
 * token (n == 0).  *v is set only when the result is true.  A plain
 * decimal (an optional sign, digits with an optional '.', an optional
 * exponent) is read by std::from_chars on the fast path; anything else,
 * and any value from_chars calls out of range (overflow, underflow to 0),
 * is strtod's, so values and refusals never differ.  On Windows a token
 * may hold only digits, signs, '.', and e, E, d or D (msvcrt reads a d
 * exponent as e): msvcrt's strtod passes over some other bytes.  errno
 * is not meaningful afterwards.
 */
bool read_real(const char *s, size_t n, double *v);

#endif
