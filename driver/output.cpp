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
	o.leader = o.follower = nullptr;
	o.size = sizeof o.buf / 2;
	o.max_lines = sizeof o.tag / sizeof o.tag[0] / 4;
	o.len = o.nlines = 0;
}

/* From now on follower is written only with leader, and after it. */
void
out_follow(out_file &follower, out_file &leader)
{
	follower.leader = &leader;
	leader.follower = &follower;
	follower.size = sizeof follower.buf;
	follower.max_lines = sizeof follower.tag / sizeof follower.tag[0];
}

static bool
has_room(const out_file &o)
{
	return o.size - o.len > out_line_max && o.nlines < o.max_lines;
}

static void write_lines(out_file &o, size_t n, size_t k);

/*
 * Room for one line of up to out_line_max bytes.  After a failure the
 * room is scratch space, and what is put there is dropped.
 */
char *
out_room(out_file &o)
{
	if (!has_room(o)) {
		out_flush(o);
		/* Lines that wait for the leader fill the buffer: they go now. */
		if (!has_room(o))
			write_lines(o, o.len, o.nlines);
	}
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
	size_t len;

	if (o.errnum == 0 && (n <= 0 || n >= out_line_max)) {
		out_flush(o);
		if (o.errnum == 0)
			o.errnum = EOVERFLOW;
	}
	if (o.errnum != 0) {
		o.len = 0;
		return;
	}
	len = static_cast<size_t>(n);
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
 * Of the first done bytes of the buffer's first n, which are in the file,
 * the whole lines are kept; after a failure a regular file loses the
 * rest, whatever a failed write may have left, and the buffer is
 * emptied.  Otherwise the lines after the first k move to the front.
 */
static void
keep(out_file &o, size_t n, size_t k, size_t done)
{
	size_t end = 0, whole = 0;

	if (done == n) {
		end = done;
		whole = k;
	} else
		for (size_t i = 0; i < done; i++)
			if (o.buf[i] == '\n') {
				end = i + 1;
				whole++;
			}
	o.kept += static_cast<int64_t>(end);
	if (whole > 0)
		o.kept_tag = o.tag[whole - 1];
	if (o.errnum != 0) {
		if (o.cut_back)
			cut_back(o.fd, o.kept);
		o.len = o.nlines = 0;
		return;
	}
	memmove(o.buf, o.buf + n, o.len - n);
	memmove(o.tag, o.tag + k, (o.nlines - k) * sizeof o.tag[0]);
	o.len -= n;
	o.nlines -= k;
}

/* Writes the first n bytes of the buffer, which are its first k lines. */
static void
write_lines(out_file &o, size_t n, size_t k)
{
	size_t done = 0;

	while (o.errnum == 0 && done < n) {
		long w = write_raw(o.fd, o.buf + done, n - done);
		if (w > 0)
			done += static_cast<size_t>(w);
		else if (w == 0)
			o.errnum = EIO;
		else if (errno != EINTR)
			o.errnum = write_errno(o.fd);
	}
	keep(o, n, k, done);
}

/* The bytes of the buffer's first k lines. */
static size_t
first_lines(const out_file &o, size_t k)
{
	size_t end = o.len;

	for (size_t r = o.nlines - k; r > 0; r--)
		do
			end--;
		while (end > 0 && o.buf[end - 1] != '\n');
	return end;
}

/*
 * Writes the follower's lines tagged up to its leader's last whole line;
 * the others wait, or, once the leader has failed, are dropped, since
 * they can never follow it.
 */
static void
release(out_file &f, const out_file &leader)
{
	size_t k = f.nlines;

	if (f.errnum != 0) {
		f.len = f.nlines = 0;
		return;
	}
	while (k > 0 && f.tag[k - 1] > leader.kept_tag)
		k--;
	if (leader.errnum != 0) {
		f.len = first_lines(f, k);
		f.nlines = k;
	}
	if (k > 0)
		write_lines(f, k == f.nlines ? f.len : first_lines(f, k), k);
}

/*
 * Writes out the buffer.  A follower goes out with its leader: the leader
 * first, and then what it releases.  False once a write has failed.
 */
bool
out_flush(out_file &o)
{
	if (o.leader != nullptr) {
		out_flush(*o.leader);
		return o.errnum == 0;
	}
	if (o.errnum != 0)
		o.len = o.nlines = 0;
	else if (o.len > 0)
		write_lines(o, o.len, o.nlines);
	if (o.follower != nullptr)
		release(*o.follower, o);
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
