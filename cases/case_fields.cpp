#include "case_fields.h"

#include <stdarg.h>
#include <string.h>

#include "field_rule.h"
#include "number_text.h"
#include "printf_like.h"

#include "mingw_stdio.h"

/* A message about the case file's contents, at the line it names. */
PRINTF_LIKE(3, 4)
static int
input_error(const case_input &in, uint64_t line, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(in.msg, in.name, line, fmt, ap);
	va_end(ap);
	return status_bad_input;
}

/* Room for a quoted token and the reason it is refused. */
enum { why_max = quote_max + 64 };

/* The token, quoted, and why it is refused, in buf. */
PRINTF_LIKE(3, 4)
static const char *
refused_token(const case_reader &r, char *buf, const char *why, ...)
{
	char q[quote_max];
	size_t n = strlen(quoted(q, r.tok, r.len));
	va_list ap;

	memcpy(buf, q, n);
	buf[n++] = ' ';
	va_start(ap, why);
	vsnprintf(buf + n, why_max - n, why, ap);
	va_end(ap);
	return buf;
}

static const char *
parse_int(const case_reader &r, const field_token &t, int32_t &v, char *buf)
{
	switch (field_int(t, v)) {
	case int_not:
		return refused_token(r, buf, "is not an integer");
	case int_range:
		return refused_token(r, buf, "is out of range");
	default:
		return nullptr;
	}
}

static const char *
parse_real(const case_reader &r, const field_token &t, double &v, char *buf)
{
	return field_real(t, v) ? nullptr : refused_token(r, buf, "is not a number");
}

/*
 * Reads the next field with parse: true when it was read.  Otherwise got
 * says what the reader gave, and why is the reason for a message about
 * the case file, or null after a read error or a stop, which have none.
 */
template <typename T>
static bool
get_field(case_reader &r, T &v,
    const char *(*parse)(const case_reader &, const field_token &, T &, char *), char *buf,
    read_result &got, const char *&why)
{
	field_token t;

	switch (got = read_token(r)) {
	case read_ok:
		field_scan(t, r.tok, r.len);
		why = parse(r, t, v, buf);
		break;
	case read_long:
		why = refused_token(r, buf, "is longer than %d bytes", token_max);
		break;
	case read_end:
		why = "unexpected end of file";
		break;
	default:
		why = nullptr;
		return false;
	}
	return why == nullptr;
}

/*
 * A field that was not read: a read error is reported, a stop is left to
 * the caller, and anything else is a message about the case file.
 */
PRINTF_LIKE(3, 4)
static int
field_error(const case_input &in, read_result got, const char *fmt, ...)
{
	va_list ap;

	if (got == read_stop)
		return status_ok;
	if (got == read_fault) {
		warn_errno(in.msg, in.name, in.r.errnum);
		return status_io_error;
	}
	va_start(ap, fmt);
	vwarn(in.msg, in.name, in.r.where, fmt, ap);
	va_end(ap);
	return status_bad_input;
}

/*
 * The count, and a hint for a file saved as UTF-16 that it could not be
 * read.  At the end of the file there is no token.
 */
bool
read_count(const case_input &in, int32_t &count, int &status)
{
	char buf[why_max];
	read_result got;
	const char *why = nullptr;

	if (!get_field(in.r, count, parse_int, buf, got, why)) {
		if (looks_utf16(in.r))
			why = "the file looks like UTF-16; save it as ASCII or UTF-8";
		status = field_error(in, got, "case count: %s", why);
		return false;
	}
	if (count < 0) {
		status = input_error(in, in.r.where, "case count: %d is negative",
		    static_cast<int>(count));
		return false;
	}
	return true;
}

/* The fields one at a time, and the message for the first that cannot be read. */
bool
read_fields(const case_input &in, int32_t case_no, case_fields &c, int &status)
{
	char buf[why_max];
	read_result got;
	const char *field, *why;
	bool ok;

	c.x_text = c.param_text = nullptr;
	field = "type";
	ok = get_field(in.r, c.type, parse_int, buf, got, why);
	c.type_line = in.r.where;
	if (ok) {
		field = "x";
		ok = get_field(in.r, c.x, parse_real, buf, got, why);
	}
	if (ok) {
		field = "parameter";
		ok = get_field(in.r, c.param, parse_real, buf, got, why);
	}
	if (ok)
		return true;
	status = field_error(in, got, "case %d: %s: %s",
	    static_cast<int>(case_no), field, why);
	return false;
}

int
type_refused(const case_input &in, int32_t case_no, const case_fields &c)
{
	return input_error(in, c.type_line, "case %d: type: %d is not 1 or 2",
	    static_cast<int>(case_no), static_cast<int>(c.type));
}
