#include "case_reader.h"

#include <errno.h>
#include <string.h>

#include "case_bytes.h"
#include "platform.h"

/*
 * Up to n bytes of fp, as read(2) gives them.  A stream without a
 * descriptor is read through stdio a byte at a time: a larger fread
 * would wait for all n, as a pipe's reader must not.
 */
static long
read_some(case_reader &r, char *p, size_t n)
{
	int c;

	if (r.fd != -1)
		return read_raw(r.fd, p, n);
	if ((c = getc(r.fp)) != EOF) {
		*p = static_cast<char>(c);
		return 1;
	}
	if (ferror(r.fp)) {
		clearerr(r.fp);
		return -1;
	}
	return 0;
}

/*
 * Reads more bytes after buf[end], or from the start of buf when all were
 * looked at.  False at the end of the file, on a fault, or on a stop,
 * which is looked at before each read.  A read that a signal broke off is
 * tried again, unless the signal asks the reader to stop.
 */
static bool
fill(case_reader &r)
{
	long n;

	if (r.pos == r.end) {
		r.pos = r.end = 0;
		memset(r.buf, 0, block_pad);
	}
	if (r.before_wait != nullptr)
		r.before_wait(r.wait_arg);
	for (;;) {
		if (r.ended || *r.stop)
			return false;
		if ((n = read_some(r, r.buf + r.end, block_size - r.end)) > 0)
			break;
		if (n == 0) {
			r.ended = true;
			return false;
		}
		if (errno != EINTR) {
			r.fault = true;
			r.errnum = errno;
			return false;
		}
	}
#if defined(CTRL_Z_ENDS_FILE)
	/* A Ctrl-Z ends the file: no byte from it on is read. */
	const void *z = memchr(r.buf + r.end, 0x1a, static_cast<size_t>(n));
	if (z != nullptr) {
		n = static_cast<const char *>(z) - (r.buf + r.end);
		r.ended = true;
		if (n == 0)
			return false;
	}
#endif
	r.end += static_cast<size_t>(n);
	memset(r.buf + r.end, 0, block_pad);
	return true;
}

/* A white-space byte, counting lines: LF, CR, or CR LF, which counts once. */
static void
take_space(case_reader &r, int c)
{
	r.line += ends_line(c, r.last);
	r.last = c;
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
	if (r.fault)
		return read_fault;
	r.where = r.last == '\n' || r.last == '\r' ? r.line - 1 : r.line;
	return read_end;
}

/*
 * The rest of a token that reaches the end of the bytes read: its first
 * bytes, at most token_max, are moved to the start of buf, and the rest
 * read after them, in the room that leaves.
 */
static read_result
read_cut(case_reader &r, size_t start)
{
	size_t i = r.end - start;
	int c;

	memmove(r.buf, r.buf + start, i);
	memset(r.buf + i, 0, block_pad);
	r.tok = r.buf;
	r.pos = 0;
	r.end = i;
	for (;; i++) {
		if (i == r.end && !fill(r)) {
			if (r.fault || *r.stop) {
				r.pos = r.end;
				return stream_end(r);
			}
			break;
		}
		c = static_cast<unsigned char>(r.buf[i]);
		if (case_space(c)) {
			take_space(r, c);
			r.buf[i] = '\0';
			r.len = i;
			r.pos = i + 1;
			return read_ok;
		}
		if (i == token_max) {
			r.len = token_max;
			r.pos = i + 1;
			return read_long;
		}
	}
	r.len = i;
	r.pos = i;
	return read_ok;
}

/*
 * Reads the next token, wherever it lies.  Past token_max bytes it stops
 * with read_long and the first bytes in tok.
 */
read_result
read_token(case_reader &r)
{
	size_t start, i, lim;
	int c;

	if (*r.stop)
		return read_stop;
	for (;;) {
		if (r.pos == r.end && !fill(r))
			return stream_end(r);
		c = static_cast<unsigned char>(r.buf[r.pos]);
		if (!case_space(c))
			break;
		take_space(r, c);
		r.pos++;
	}
	r.where = r.line;
	r.last = c;
	start = r.pos;
	lim = r.end - start > token_max ? start + token_max + 1 : r.end;
	for (i = start + 1; i < lim && !case_space(static_cast<unsigned char>(r.buf[i])); i++)
		;
	if (i - start > token_max) {
		r.tok = r.buf + start;
		r.len = token_max;
		r.pos = i;
		return read_long;
	}
	if (i == r.end)
		return read_cut(r, start);
	r.tok = r.buf + start;
	r.len = i - start;
	take_space(r, static_cast<unsigned char>(r.buf[i]));
	r.buf[i] = '\0';
	r.pos = i + 1;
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
	static const char bom[] = "\xef\xbb\xbf";
	static const volatile sig_atomic_t never = 0;
	bool got = true;

	r.fp = fp;
	r.fd = fileno(fp);
	r.stop = stop != nullptr ? stop : &never;
	r.before_wait = nullptr;
	r.wait_arg = nullptr;
	r.line = 1;
	r.last = EOF;
	r.where = 1;
	r.ended = r.fault = false;
	r.errnum = 0;
	r.pos = r.end = 0;
	memset(r.buf, 0, block_pad);
	r.tok = r.buf;
	r.len = 0;
	/* A mark may come a byte at a time, from a pipe. */
	while (r.end < 3 && memcmp(r.buf, bom, r.end) == 0 && (got = fill(r)))
		;
	r.first = r.end > 0 ? static_cast<unsigned char>(r.buf[0]) : EOF;
	if (r.end >= 3 && memcmp(r.buf, bom, 3) == 0)
		r.pos = 3;
	if (!got) {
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
