#include "case_reader.h"

#include <errno.h>

#include "platform.h"

static bool
is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

/*
 * A byte of the stream, or EOF.  A read that a signal broke off is tried
 * again, unless the signal asks the reader to stop.
 */
static int
get_raw(case_reader &r)
{
	int c;

	while ((c = read_byte(r.fp)) == EOF && ferror(r.fp) && errno == EINTR &&
	    !*r.stop)
		clearerr(r.fp);
	return c;
}

/* The next byte, pushed-back ones first, counting lines; or EOF. */
static int
next_byte(case_reader &r)
{
	int c = r.nback > 0 ? r.back[--r.nback] : get_raw(r);

	if (c == EOF)
		return c;
	if (c == '\r' || (c == '\n' && r.last != '\r'))
		r.line++;
	r.last = c;
	return c;
}

/*
 * The end of the stream: the end of the file, a fault, or a stop.  When a
 * stop was asked for, the stop is all that the end means: the signal may
 * have broken off the read, or ended the writer of a pipe.
 */
static read_result
stream_end(case_reader &r)
{
	if (*r.stop)
		return read_stop;
	if (ferror(r.fp)) {
		r.errnum = errno;
		return read_fault;
	}
	r.where = r.last == '\n' || r.last == '\r' ? r.line - 1 : r.line;
	return read_end;
}

/*
 * Reads the next token.  Past token_max bytes it stops with read_long and
 * the first bytes in tok.
 */
read_result
read_token(case_reader &r)
{
	int c;

	if (*r.stop)
		return read_stop;
	while ((c = next_byte(r)) != EOF && is_space(c))
		;
	if (c == EOF)
		return stream_end(r);
	r.where = r.line;
	r.len = 0;
	do {
		if (r.len == token_max)
			return read_long;
		r.tok[r.len++] = static_cast<char>(c);
	} while ((c = next_byte(r)) != EOF && !is_space(c));
	r.tok[r.len] = '\0';
	if (c == EOF && (ferror(r.fp) || *r.stop))
		return stream_end(r);
	return read_ok;
}

/*
 * Starts reading fp, skipping a UTF-8 byte-order mark at its very start;
 * stop, if not null, is looked at before each read.
 * Reading the first bytes also shows whether the stream can be read at
 * all (a directory cannot): read_fault, read_stop, or read_ok.
 */
read_result
reader_start(case_reader &r, FILE *fp, const volatile sig_atomic_t *stop)
{
	static const unsigned char bom[] = {0xef, 0xbb, 0xbf};
	static const volatile sig_atomic_t never = 0;
	int c = EOF, n = 0;

	r.fp = fp;
	r.stop = stop != nullptr ? stop : &never;
	r.line = 1;
	r.last = EOF;
	r.nback = 0;
	r.where = 1;
	r.errnum = 0;
	r.len = 0;
	while (n < 3 && (c = get_raw(r)) == bom[n])
		n++;
	r.first = n > 0 ? bom[0] : c;
	if (n == 3)
		return *r.stop ? read_stop : read_ok;
	if (c != EOF)
		r.back[r.nback++] = static_cast<unsigned char>(c);
	while (n > 0)
		r.back[r.nback++] = bom[--n];
	if (c == EOF) {
		read_result e = stream_end(r);
		return e == read_end ? read_ok : e;
	}
	return *r.stop ? read_stop : read_ok;
}

/*
 * A file whose first byte is FF or FE starts with its first token, so
 * the mark (FF FE or FE FF) is the token's first two bytes.  Without one, the token's
 * bytes must alternate between NUL and printable ASCII: "1\0" (low byte
 * first), "\0" "1\0" (high byte first, or low byte first after a space).
 * Nothing a case file is meant to hold looks so.
 */
bool
looks_utf16(const case_reader &r)
{
	size_t i, nul = r.tok[0] == '\0' ? 0 : 1;	/* where the NULs stand */

	if (r.first == 0xff || r.first == 0xfe)
		return r.len >= 2 && (r.first ^ static_cast<unsigned char>(r.tok[1])) == 1;
	for (i = 0; i < r.len; i++) {
		unsigned char c = static_cast<unsigned char>(r.tok[i]);
		if (i % 2 == nul ? c != '\0' : c <= ' ' || c >= 0x7f)
			return false;
	}
	return i >= 2;
}
