#include "case_fields.h"

#include <stdarg.h>
#include <string.h>

#include "case_look.h"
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
refuse(const case_reader &r, char *buf, const char *why, ...)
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

/* The token as read_scanned found it: its scan, and whether that is all of it. */
struct token {
	decimal_scan d;
	bool plain;
};

/* What int_of makes of a token. */
enum int_verdict { int_ok, int_not, int_range };

/*
 * A decimal integer in the 32-bit range: an optional sign, then digits,
 * from the scan of the token tok.  Leading zeros aside, more than 10
 * digits are out of range, and 10 or fewer are w exactly.
 */
static int_verdict
int_of(const char *tok, const token &t, int32_t &v)
{
	uint64_t lim = t.d.neg ? uint64_t{1} << 31 : INT32_MAX;

	if (!t.plain || t.d.point)
		return int_not;
	if ((t.d.digits > 10 && decimal_sig(tok, t.d) > 10) || t.d.w > lim)
		return int_range;
	v = static_cast<int32_t>(t.d.neg ? -static_cast<int64_t>(t.d.w) : static_cast<int64_t>(t.d.w));
	return int_ok;
}

static const char *
parse_int(const case_reader &r, const token &t, int32_t &v, char *buf)
{
	switch (int_of(r.tok, t, v)) {
	case int_not:
		return refuse(r, buf, "is not an integer");
	case int_range:
		return refuse(r, buf, "is out of range");
	default:
		return nullptr;
	}
}

/*
 * A real number: the whole token as the C library's strtod reads it; a
 * plain decimal from its scan, when that is exact.  tok[len] is '\0'.
 */
static bool
real_of(const char *tok, size_t len, const token &t, double &v)
{
	return t.plain ? read_decimal(tok, len, t.d, &v) : read_real(tok, len, &v);
}

static const char *
parse_real(const case_reader &r, const token &t, double &v, char *buf)
{
	return real_of(r.tok, r.len, t, v) ? nullptr : refuse(r, buf, "is not a number");
}

/*
 * Reads the next field with parse: true when it was read.  Otherwise got
 * says what the reader gave, and why is the reason for a message about
 * the case file, or null after a read error or a stop, which have none.
 */
template <typename T>
static bool
get_field(case_reader &r, T &v,
    const char *(*parse)(const case_reader &, const token &, T &, char *), char *buf,
    read_result &got, const char *&why)
{
	token t;

	switch (got = read_scanned(r, t.d, t.plain)) {
	case read_ok:
		why = parse(r, t, v, buf);
		break;
	case read_long:
		why = refuse(r, buf, "is longer than %d bytes", token_max);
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

/*
 * read_real of a token that look_token saw: a NUL stands for the space
 * after it while read_real reads it.
 */
static bool
spaced_real(char *tok, size_t len, double &v)
{
	char end = tok[len];
	bool ok;

	tok[len] = '\0';
	ok = read_real(tok, len, &v);
	tok[len] = end;
	return ok;
}

/* real_of of a token that look_token saw. */
static inline bool
look_real(char *tok, size_t len, const token &t, double &v)
{
	return (t.plain && fast_decimal(t.d, &v)) || spaced_real(tok, len, v);
}

/*
 * The three fields of a case, when they lie in the bytes read and each
 * reads as it should: taken, and the reader moved past them.  False
 * leaves the reader as it was, for read_fields to read them one by one
 * and say what is wrong.
 */
static bool
look_tokens(case_reader &r, case_fields &c)
{
	lookahead k;
	token t;
	char *tok;
	size_t len;

	look_start(r, k);
	if (!look_token(r, k, t.d, t.plain, tok, len) || int_of(tok, t, c.type) != int_ok)
		return false;
	c.type_line = k.where;
	if (!look_token(r, k, t.d, t.plain, tok, len) || !look_real(tok, len, t, c.x))
		return false;
	if (!look_token(r, k, t.d, t.plain, tok, len) || !look_real(tok, len, t, c.param))
		return false;
	look_commit(r, k);
	return true;
}

/*
 * The fields where they lie, with look_tokens, or else one at a time,
 * and the message for the first that cannot be read.
 */
bool
read_fields(const case_input &in, int32_t case_no, case_fields &c, int &status)
{
	char buf[why_max];
	read_result got;
	const char *field, *why;
	bool ok;

	if (!*in.r.stop && look_tokens(in.r, c))
		return true;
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
