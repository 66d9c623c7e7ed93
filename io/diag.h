/*
 * The program's messages on standard error, in the C tools' form:
 * "cos_series: ", then "file:line: " for a message about the case file's
 * contents, then the message.  Texts from outside (a token, an argument)
 * are quoted so that they are safe on a terminal, and so is the name of
 * a file that holds a control byte.
 */
#ifndef DIAG_H
#define DIAG_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "output.h"
#include "printf_like.h"

/* Exit statuses, in rising order of severity. */
enum { status_ok = 0, status_bad_input = 1, status_io_error = 2 };

/*
 * The progress of a long batch on a terminal: one line, "cos_series:
 * case N of COUNT (P%)", shown from the batch's first second on and
 * rewritten in place at most four times a second.  It is erased with
 * spaces, which every terminal and console takes, before each message
 * and at the end of the batch.
 */
struct progress {
	int32_t count;		/* the batch's cases */
	int64_t next;		/* the clock's time of the next update */
	int shown;		/* the width of the line shown, or 0 */
};

/*
 * Where messages go.  The stream that they follow is written out before
 * each one, so that in a combined log each message comes after the lines
 * of the cases before it.
 */
struct diag {
	FILE *err = stderr;
	out_file *follows = nullptr;	/* written out first, if not null */
	progress *prog = nullptr;	/* shown on err, if not null */
};

/* A message, about the given line of file when line is not 0. */
PRINTF_LIKE(4, 0)
void vwarn(const diag &d, const char *file, uint64_t line, const char *fmt, va_list ap);
PRINTF_LIKE(2, 3)
void warnmsg(const diag &d, const char *fmt, ...);
/* "name: ", the name of a file, and the message. */
PRINTF_LIKE(3, 4)
void warn_name(const diag &d, const char *name, const char *fmt, ...);
/* "name: " and the text of errnum, as strerror gives it. */
void warn_errno(const diag &d, const char *name, int errnum);
/*
 * The write error of o, a stream to the file name: with the last case
 * whose lines the file holds whole, where o was cut back to them.
 */
void warn_write(const diag &d, const char *name, const out_file &o);

void progress_start(const diag &d, int32_t count);
void progress_show(const diag &d, int32_t done);
void progress_erase(const diag &d);
void progress_end(const diag &d);

/* Room for a quoted text: 40 bytes, each up to 4 when escaped, and more. */
enum { quote_max = 2 + 40 * 4 + 3 + 1 };

const char *quoted(char (&buf)[quote_max], const char *s, size_t n);

#endif
