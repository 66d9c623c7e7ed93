#include "batch.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

#include "cos_series.h"
#include "number_text.h"
#include "printf_like.h"

#include "mingw_stdio.h"

/*
 * The type-1 parameter as a term count: truncated toward zero, with NaN
 * and values whose truncation leaves the 32-bit range mapped to -2^31.
 * The range test comes first, so the conversion is always defined.
 */
int32_t
term_count(double p)
{
	if (!(p > -2147483649.0 && p < 2147483648.0))
		return INT32_MIN;
	return static_cast<int32_t>(p);
}

const char *inputFilename = "cos_input.dat";
const char *outputFilename = "cos_output.dat";

/* A message about the case file's contents, at the line it names. */
PRINTF_LIKE(3, 4)
static int
input_error(batch_files &f, uint64_t line, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(f.msg, f.inname, line, fmt, ap);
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

/* The token as read_token found it: its scan, and whether that is all of it. */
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
 * Reads the next field with parse.  Returns null, or why it was not
 * read; got says what the reader gave.
 */
template <typename T>
static const char *
get_field(case_reader &r, T &v,
    const char *(*parse)(const case_reader &, const token &, T &, char *), char *buf,
    read_result &got)
{
	token t;

	switch (got = read_token(r, t.d, t.plain)) {
	case read_ok:
		return parse(r, t, v, buf);
	case read_long:
		return refuse(r, buf, "is longer than %d bytes", token_max);
	case read_end:
		return "unexpected end of file";
	default:
		return "";
	}
}

/*
 * A field that was not read: a read error is reported, a stop is left to
 * the caller, and anything else is a message about the case file.
 */
PRINTF_LIKE(4, 5)
static int
field_error(batch_files &f, const case_reader &r, read_result got,
    const char *fmt, ...)
{
	va_list ap;

	if (got == read_stop)
		return status_ok;
	if (got == read_fault) {
		warnmsg(f.msg, "%s: %s", f.inname, strerror(r.errnum));
		return status_io_error;
	}
	va_start(ap, fmt);
	vwarn(f.msg, f.inname, r.where, fmt, ap);
	va_end(ap);
	return status_bad_input;
}

/*
 * The count was not read: a file saved as UTF-16 gets a hint.  A stop or
 * a read error leaves why unused, and at the end of the file there is no
 * token.
 */
static int
count_error(batch_files &f, const case_reader &r, read_result got, const char *why)
{
	if (looks_utf16(r))
		why = "the file looks like UTF-16; save it as ASCII or UTF-8";
	return field_error(f, r, got, "case count: %s", why);
}

struct case_fields {
	int32_t type;
	double x, param;
	uint64_t type_line;
};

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
 * leaves the reader as it was, for read_case to read them one by one and
 * say what is wrong.  Out of line, for the registers of look_case's own
 * path.
 */
static NOINLINE bool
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
 * look_tokens, on a path of its own in the plain state for a case whose
 * type and parameter are one or two digits, and whose x and parameter
 * short_real reads: as read_real reads them on its fast path.  Any other
 * case is look_tokens's.  No read is made meanwhile: the stop is looked
 * at once.
 */
static bool
look_case(case_reader &r, case_fields &c)
{
	lookahead k;
	unsigned small;

	if (*r.stop)
		return false;
	look_start(r, k);
	if (!text_plain() || !look_small(k, small))
		return look_tokens(r, c);
	c.type = static_cast<int32_t>(small);
	c.type_line = k.where;
	if (!look_short_real(k, c.x))
		return look_tokens(r, c);
	if (look_small(k, small))
		c.param = small;
	else if (!look_short_real(k, c.param))
		return look_tokens(r, c);
	look_commit(r, k);
	return true;
}

/*
 * Reads the three fields of a case.  Returns false when one cannot be
 * read, with the status that leaves in status.
 */
static bool
read_case(batch_files &f, case_reader &r, int32_t case_no, case_fields &c,
    int &status)
{
	char buf[why_max];
	read_result got;
	const char *field, *why;

	if (look_case(r, c))
		return true;
	field = "type";
	why = get_field(r, c.type, parse_int, buf, got);

	c.type_line = r.where;
	if (why == nullptr) {
		field = "x";
		why = get_field(r, c.x, parse_real, buf, got);
	}
	if (why == nullptr) {
		field = "parameter";
		why = get_field(r, c.param, parse_real, buf, got);
	}
	if (why == nullptr)
		return true;
	status = field_error(f, r, got, "case %d: %s: %s",
	    static_cast<int>(case_no), field, why);
	return false;
}

static int
worse(int a, int b)
{
	return a > b ? a : b;
}

/*
 * Ends the batch: erases its progress and writes out the result lines.
 * A write error is reported with the last case whose line the file holds
 * whole, where the file was cut back to whole lines.
 */
static int
flush_results(batch_files &f, int status)
{
	out_file &o = *f.out;

	progress_erase(f.msg);
	if (out_flush(o))
		return status;
	if (o.cut_back)
		warnmsg(f.msg, "%s: %s (after case %d)", f.outname,
		    strerror(o.errnum), static_cast<int>(o.kept_tag));
	else
		warnmsg(f.msg, "%s: %s", f.outname, strerror(o.errnum));
	return status_io_error;
}

/*
 * The line "Case i: cos(x) = result", put whole on the result file.  Its
 * format is made ready before main: a static within the function would
 * take the C++ runtime's guard, and its library, for each call.
 */
static const line_format result_line =
    line_format_of("Case %d: cos(%.3lf) = %.12lf\n");

static void
put_result(out_file &o, int32_t case_no, double x, double result)
{
	char *p = out_room(o);
	int n = put_line(p, out_line_max, result_line, static_cast<int>(case_no),
	    x, result);

	out_commit(o, n, case_no);
}

/*
 * The trace of one case, whose lines are one record of the standard
 * output's buffer for each time the search asks for room, tagged with
 * the case's number.  On Windows the room is an iteration's lines, so
 * that the room has a byte for the CR of each line.
 */
struct case_trace {
	trace_sink sink;
	out_file *o;
	int32_t case_no;
};

static void
trace_start(case_trace &t)
{
	out_file &o = *t.o;

	t.sink.p = out_room(o, trace_lines);
	t.sink.end = crlf_lines ? t.sink.p + trace_room : o.buf + o.size;
}

static void
trace_more(trace_sink &s)
{
	case_trace &t = *static_cast<case_trace *>(s.ctx);

	out_commit_text(*t.o, s.p, s.bad, t.case_no);
	trace_start(t);
}

/* cos_delta(x, delta), traced on o, or not traced when o is null. */
static double
traced_search(out_file *o, int32_t case_no, double x, double delta)
{
	if (o == nullptr || o->errnum != 0)
		return cos_delta(x, delta, nullptr);
	case_trace t{trace_sink{nullptr, nullptr, false, trace_more, nullptr}, o, case_no};
	t.sink.ctx = &t;
	trace_start(t);
	double c = cos_delta(x, delta, &t.sink);
	out_commit_text(*o, t.sink.p, t.sink.bad, case_no);
	return c;
}

/*
 * Reads the case count, then each case's type, x and parameter, and
 * writes "Case i: cos(x) = result" for each case evaluated.  A field
 * that cannot be read ends the batch: no line is made up for it.  An
 * unknown type is reported and skipped.  A write error on the result
 * file ends the batch at once; one on the trace only stops the trace.
 * A stop ends it after the case in progress.  The result lines are
 * written out before it returns the exit status.  The trace follows the
 * result file: a case's trace is written only once its result line is,
 * so that after a write error the trace holds the cases that the result
 * file holds, and no more.
 */
int
run_batch(batch_files &f, case_reader &r)
{
	char buf[why_max];
	read_result got;
	int32_t count;
	int status = status_ok;
	const char *why;

	text_begin_batch();
	why = get_field(r, count, parse_int, buf, got);
	if (why != nullptr)
		return count_error(f, r, got, why);
	if (count < 0)
		return input_error(f, r.where, "case count: %d is negative",
		    static_cast<int>(count));
	if (f.trace != nullptr)
		out_follow(*f.trace, *f.out);
	progress_start(f.msg, count);
	for (int32_t i = 0; i < count && !*r.stop && f.out->errnum == 0; i++) {
		int32_t case_no = i + 1;
		case_fields c;
		double result;
		int st;

		if (!read_case(f, r, case_no, c, st))
			return flush_results(f, worse(status, st));
		if (c.type == 1)
			result = cos_N(c.x, term_count(c.param));
		else if (c.type == 2) {
			result = traced_search(f.trace, case_no, c.x, c.param);
		} else {
			status = input_error(f, c.type_line,
			    "case %d: type: %d is not 1 or 2",
			    static_cast<int>(case_no), static_cast<int>(c.type));
			f.cases_done = case_no;
			continue;
		}
		put_result(*f.out, case_no, c.x, result);
		if (c.type == 2 && f.trace_each && f.trace != nullptr)
			out_flush(*f.trace);
		if (f.out->errnum != 0)
			return flush_results(f, status);
		f.cases_done = case_no;
		/* The clock is read only every 4096 cases. */
		if ((case_no & 4095) == 0)
			progress_show(f.msg, case_no);
	}
	return flush_results(f, status);
}

/*
 * Writes out the trace, and reports once a standard output that could
 * not be written.
 */
int
finish_trace(batch_files &f, int status)
{
	if (f.trace == nullptr || out_flush(*f.trace))
		return status;
	warnmsg(f.msg, "standard output: %s", strerror(f.trace->errnum));
	return status_io_error;
}
