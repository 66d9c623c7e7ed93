#include "output.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"

/*
 * Lines are written in binary, with the platform's line end added here,
 * so that the bytes counted are the bytes in the file.  Only a regular
 * file that is the program's own, opened and truncated by it, is cut back
 * after a failure: the offsets of another's descriptor (standard output
 * opened for appending, or shared with standard error) are not the bytes
 * that this stream wrote.
 */
void
out_init(out_file &o, int fd, bool own)
{
	struct stat st;

	o.fd = fd;
	o.kept = binary_offset(fd);
	o.cut_back = own && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && o.kept >= 0;
	if (o.kept < 0)
		o.kept = 0;
	o.errnum = 0;
	o.kept_tag = 0;
	o.len = o.nlines = 0;
}

/*
 * Room for one line of up to out_line_max bytes.  After a failure the
 * room is scratch space, and what is put there is dropped.
 */
char *
out_room(out_file &o)
{
	if (sizeof o.buf - o.len <= out_line_max ||
	    o.nlines == sizeof o.tag / sizeof o.tag[0])
		out_flush(o);
	return o.buf + o.len;
}

/*
 * Takes the n bytes at out_room, which end in '\n', as one line.  n is
 * what formatting it in out_line_max bytes returned: a line that could
 * not be made, or that was cut, fails the stream after the lines before.
 */
void
out_commit(out_file &o, int n, int32_t tag)
{
	if (o.errnum == 0 && (n <= 0 || n >= out_line_max)) {
		out_flush(o);
		if (o.errnum == 0)
			o.errnum = EOVERFLOW;
	}
	if (o.errnum != 0) {
		o.len = 0;
		return;
	}
	size_t len = static_cast<size_t>(n);
	if (crlf_lines) {
		o.buf[o.len + len - 1] = '\r';
		o.buf[o.len + len++] = '\n';
	}
	o.len += len;
	o.tag[o.nlines++] = tag;
}

void
out_line(out_file &o, const char *s, int n, int32_t tag)
{
	char *p = out_room(o);

	if (n > 0 && n < out_line_max)
		memcpy(p, s, static_cast<size_t>(n));
	out_commit(o, n, tag);
}

/*
 * Of the first done bytes of the buffer, which are in the file, the
 * whole lines are kept; after a failure a regular file loses the rest,
 * whatever a failed write may have left.
 */
static void
keep(out_file &o, size_t done)
{
	size_t end = 0, k = 0;

	if (done == o.len) {
		end = done;
		k = o.nlines;
	} else
		for (size_t i = 0; i < done; i++)
			if (o.buf[i] == '\n') {
				end = i + 1;
				k++;
			}
	o.kept += static_cast<int64_t>(end);
	if (k > 0)
		o.kept_tag = o.tag[k - 1];
	if (o.errnum != 0 && o.cut_back)
		cut_back(o.fd, o.kept);
	o.len = o.nlines = 0;
}

/* Writes out the buffer.  False once a write has failed. */
bool
out_flush(out_file &o)
{
	size_t done = 0;

	if (o.errnum != 0) {
		o.len = o.nlines = 0;
		return false;
	}
	while (o.errnum == 0 && done < o.len) {
		long w = write_raw(o.fd, o.buf + done, o.len - done);
		if (w > 0)
			done += static_cast<size_t>(w);
		else if (w == 0)
			o.errnum = EIO;
		else if (errno != EINTR)
			o.errnum = write_errno();
	}
	keep(o, done);
	return o.errnum == 0;
}

/* Flushes and closes the stream; returns the first error, or 0. */
int
out_close(out_file &o)
{
	out_flush(o);
	/* The descriptor is gone even when close reports EINTR. */
	if (close_fd(o.fd) == -1 && o.errnum == 0 && errno != EINTR)
		o.errnum = errno;
	return o.errnum;
}
