// A printf-like shim over the ready line formats, for the tests, the
// fuzzer and the benchmarks: the program itself puts its lines with
// ready formats (put_line), made once.
#ifndef FORMAT_LINE_H
#define FORMAT_LINE_H

#include <stdarg.h>
#include <stddef.h>

#include "printf_like.h"

/*
 * Formats like snprintf(buf, size, fmt, ...) and returns the same length;
 * buf is always NUL-terminated when size > 0, and untouched when it is 0.
 * A format that line_format_of takes is made ready at each call and
 * written by put_line's writers, with nothing written past the NUL; a
 * line with a double of magnitude 2^63 or more, and any other format,
 * is vsnprintf's.  The fast path allocates no memory.
 */
PRINTF_LIKE(3, 4)
int format_line(char *buf, size_t size, const char *fmt, ...);
PRINTF_LIKE(3, 0)
int vformat_line(char *buf, size_t size, const char *fmt, va_list ap);

#endif
