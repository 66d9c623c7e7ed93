#include "batch.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

#include "cos_series.h"

/*
 * What a number is on Windows is what the system's C runtime converts.
 * MinGW's <stdlib.h> maps strtod to a replacement, and under g++ it is
 * a C++ header that switches the formatted streams too.
 */
#ifdef __MINGW32__
extern "C" double __cdecl strtod(const char *, char **);
#else
#include <stdlib.h>
#endif
#if defined(__MINGW32__) && __USE_MINGW_ANSI_STDIO
#error "a C++ library header switched MinGW to its own stdio"
#endif

#ifdef _WIN32
#define getbyte(fp) getc(fp)
#else
#define getbyte(fp) getc_unlocked(fp)
#endif

volatile sig_atomic_t batch_interrupt = 0;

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

/*
 * Notes a failed write to the trace: the cause is kept and the trace
 * stops, so that the batch can go on.
 */
static void
check_trace(batch_files &f)
{
	if (f.trace != nullptr && ferror(f.trace)) {
		f.trace_errno = errno != 0 ? errno : EIO;
		f.trace = nullptr;
	}
}

/* Writes out what the trace holds, noting a failure. */
void
flush_trace(batch_files &f)
{
	if (f.trace != nullptr) {
		fflush(f.trace);
		check_trace(f);
	}
}

/* v in decimal: the C runtimes do not agree on a 64-bit format. */
static const char *
decimal(char (&buf)[24], uint64_t v)
{
	char *p = buf + sizeof buf - 1;

	*p = '\0';
	do
		*--p = static_cast<char>('0' + v % 10);
	while ((v /= 10) != 0);
	return p;
}

/*
 * "cos_series: ", then "file:line: " when line is not 0, then the message,
 * on standard error.  The trace is flushed first, so that in a combined
 * log each message follows the trace of the cases before it.
 */
#if defined(__GNUC__)
__attribute__((format(printf, 3, 0)))
#endif
static void
vwarn(batch_files &f, uint64_t line, const char *fmt, va_list ap)
{
	char num[24];

	flush_trace(f);
	fputs("cos_series: ", f.err);
	if (line != 0)
		fprintf(f.err, "%s:%s: ", f.inname, decimal(num, line));
	vfprintf(f.err, fmt, ap);
	fputc('\n', f.err);
}

void
warnmsg(batch_files &f, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(f, 0, fmt, ap);
	va_end(ap);
}

/* A message about the case file's contents, at the line it names. */
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
static int
input_error(batch_files &f, uint64_t line, const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vwarn(f, line, fmt, ap);
	va_end(ap);
	return status_bad_input;
}

/* A read error, reported, or an interruption, which the caller reports. */
static int
fault_status(batch_files &f, const case_reader &r)
{
	if (r.fault == fault_stop)
		return status_ok;
	warnmsg(f, "%s: %s", f.inname, strerror(r.errnum));
	return status_io_error;
}

static bool
is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

/*
 * A byte of the stream, or EOF.  A read that a signal broke off is tried
 * again, unless the signal asks the batch to stop.
 */
static int
get_raw(FILE *fp)
{
	int c;

	while ((c = getbyte(fp)) == EOF && ferror(fp) && errno == EINTR &&
	    !batch_interrupt)
		clearerr(fp);
	return c;
}

/* The next byte, pushed-back ones first, counting lines; or EOF. */
static int
next_byte(case_reader &r)
{
	int c = r.nback > 0 ? r.back[--r.nback] : get_raw(r.fp);

	if (c == EOF)
		return c;
	if (c == '\n')
		r.line++;
	r.last = c;
	return c;
}

/* The end of the stream: the end of the file, or a fault. */
static int
stream_end(case_reader &r)
{
	if (!ferror(r.fp)) {
		r.where = r.last == '\n' ? r.line - 1 : r.line;
		return EOF;
	}
	r.errnum = errno;
	r.fault = errno == EINTR && batch_interrupt ? fault_stop : fault_io;
	return EOF;
}

enum { tok_ok, tok_long };

/*
 * Reads the next token, a run of bytes that are not white space in the
 * C locale.  Returns tok_ok, tok_long past token_max bytes, or EOF at
 * the end of the file and on a fault.
 */
static int
read_token(case_reader &r)
{
	int c;

	if (batch_interrupt) {
		r.fault = fault_stop;
		return EOF;
	}
	while ((c = next_byte(r)) != EOF && is_space(c))
		;
	if (c == EOF)
		return stream_end(r);
	r.where = r.line;
	r.len = 0;
	do {
		if (r.len == token_max)
			return tok_long;
		r.tok[r.len++] = static_cast<char>(c);
	} while ((c = next_byte(r)) != EOF && !is_space(c));
	r.tok[r.len] = '\0';
	if (c == EOF && ferror(r.fp))
		return stream_end(r);
	return tok_ok;
}

/*
 * The token, quoted, and why it is refused, in r.why.  The quoted form
 * is safe on a terminal: bytes outside printable ASCII, the quote and
 * the backslash are escaped, and more than 40 bytes are cut.
 */
static const char *
refuse(case_reader &r, const char *why)
{
	static const char hex[] = "0123456789abcdef";
	size_t n = r.len < 40 ? r.len : 40;
	char *p = r.why;

	*p++ = '"';
	for (size_t i = 0; i < n; i++) {
		unsigned char c = static_cast<unsigned char>(r.tok[i]);
		if (c == '"' || c == '\\') {
			*p++ = '\\';
			*p++ = static_cast<char>(c);
		} else if (c >= 0x20 && c < 0x7f)
			*p++ = static_cast<char>(c);
		else {
			*p++ = '\\';
			*p++ = 'x';
			*p++ = hex[c >> 4];
			*p++ = hex[c & 15];
		}
	}
	*p++ = '"';
	snprintf(p, sizeof r.why - static_cast<size_t>(p - r.why), "%s %s",
	    r.len > n ? "..." : "", why);
	return r.why;
}

/* A decimal integer in the 32-bit range: an optional sign, then digits. */
static const char *
parse_int(case_reader &r, int32_t &v)
{
	const char *s = r.tok, *end = r.tok + r.len;
	bool neg = *s == '-';
	int64_t lim = neg ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX, m = 0;

	if (*s == '-' || *s == '+')
		s++;
	if (s == end)
		return refuse(r, "is not an integer");
	/* m stops growing once past lim, and stays past it. */
	for (; s < end; s++) {
		if (*s < '0' || *s > '9')
			return refuse(r, "is not an integer");
		if (m <= lim)
			m = m * 10 + (*s - '0');
	}
	if (m > lim)
		return refuse(r, "is out of range");
	v = static_cast<int32_t>(neg ? -m : m);
	return nullptr;
}

/* A real number: the whole token as the C library's strtod reads it. */
static const char *
parse_real(case_reader &r, double &v)
{
	char *end;

	v = strtod(r.tok, &end);
	return end == r.tok + r.len ? nullptr : refuse(r, "is not a number");
}

/*
 * Reads the next field with parse.  Returns null, or why it failed; on
 * a fault r.fault tells which.
 */
template <typename T>
static const char *
get_field(case_reader &r, T &v, const char *(*parse)(case_reader &, T &))
{
	switch (read_token(r)) {
	case tok_ok:
		return parse(r, v);
	case tok_long:
		return refuse(r, "is longer than 4096 bytes");
	default:
		return r.fault != fault_none ? "" : "unexpected end of file";
	}
}

/*
 * Skips a UTF-8 byte-order mark at the very start of fp.  Reading the
 * first bytes also shows whether the stream can be read at all (a
 * directory cannot).  Returns false on a read error, with errno set.
 */
bool
reader_start(case_reader &r, FILE *fp)
{
	static const unsigned char bom[] = {0xef, 0xbb, 0xbf};
	int c = EOF, n = 0;

	r.fp = fp;
	r.line = 1;
	r.last = EOF;
	r.nback = 0;
	r.where = 1;
	r.fault = fault_none;
	r.len = 0;
	while (n < 3 && (c = get_raw(fp)) == bom[n])
		n++;
	if (n == 3)
		return true;
	if (c != EOF)
		r.back[r.nback++] = static_cast<unsigned char>(c);
	while (n > 0)
		r.back[r.nback++] = bom[--n];
	return c != EOF || !ferror(fp) || (errno == EINTR && batch_interrupt);
}

struct case_fields {
	int32_t type;
	double x, param;
	uint64_t type_line;
};

/*
 * Reads the three fields of a case.  Returns false when one cannot be
 * read, with the status that leaves in status.
 */
static bool
read_case(batch_files &f, case_reader &r, int32_t case_no, case_fields &c,
    int &status)
{
	const char *field = "type", *why = get_field(r, c.type, parse_int);

	c.type_line = r.where;
	if (why == nullptr) {
		field = "x";
		why = get_field(r, c.x, parse_real);
	}
	if (why == nullptr) {
		field = "parameter";
		why = get_field(r, c.param, parse_real);
	}
	if (why == nullptr)
		return true;
	if (r.fault != fault_none)
		status = fault_status(f, r);
	else
		status = input_error(f, r.where, "case %d: %s: %s", case_no,
		    field, why);
	return false;
}

static int
worse(int a, int b)
{
	return a > b ? a : b;
}

/*
 * Reads the case count, then each case's type, x and parameter, and
 * writes "Case i: cos(x) = result" for each case evaluated.  A field
 * that cannot be read ends the batch: no line is made up for it.  An
 * unknown type is reported and skipped.  A write error on the result
 * file ends the batch at once; one on the trace only stops the trace.
 * An interruption ends it after the case in progress.  Returns the exit
 * status.
 */
int
run_batch(batch_files &f, case_reader &r)
{
	int32_t count;
	int status = status_ok;
	const char *why = get_field(r, count, parse_int);

	if (why != nullptr)
		return r.fault != fault_none ? fault_status(f, r) :
		    input_error(f, r.where, "case count: %s", why);
	if (count < 0)
		return input_error(f, r.where, "case count: %d is negative",
		    static_cast<int>(count));
	for (int32_t i = 0; i < count && !batch_interrupt; i++) {
		int32_t case_no = i + 1;
		case_fields c;
		double result;
		int st;

		if (!read_case(f, r, case_no, c, st))
			return worse(status, st);
		if (c.type == 1)
			result = cos_N(c.x, term_count(c.param));
		else if (c.type == 2) {
			result = cos_delta(c.x, c.param, f.trace);
			check_trace(f);
		} else {
			status = input_error(f, c.type_line,
			    "case %d: type: %d is not 1 or 2",
			    static_cast<int>(case_no), static_cast<int>(c.type));
			f.cases_done = case_no;
			continue;
		}
		fprintf(f.out, "Case %d: cos(%.3lf) = %.12lf\n",
		    static_cast<int>(case_no), c.x, result);
		if (ferror(f.out)) {
			warnmsg(f, "%s: %s", f.outname, strerror(errno));
			return status_io_error;
		}
		f.cases_done = case_no;
	}
	return status;
}
