#include "output.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
static long
write_fd(int fd, const char *p, size_t n)
{
	return _write(fd, p, static_cast<unsigned>(n));
}

/* The system's own call: _chsize stops at 2 GiB. */
static void
cut_back(int fd, int64_t size)
{
	HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	LARGE_INTEGER at;

	at.QuadPart = size;
	if (SetFilePointerEx(h, at, nullptr, FILE_BEGIN))
		SetEndOfFile(h);
}

/*
 * msvcrt gives EINVAL for a pipe whose reader has gone; the system's own
 * code tells it apart (Wine gives ERROR_PIPE_NOT_CONNECTED).
 */
static int
write_errno(void)
{
	unsigned long e = _doserrno;

	if (errno == EINVAL && (e == ERROR_BROKEN_PIPE || e == ERROR_NO_DATA ||
	    e == ERROR_PIPE_NOT_CONNECTED))
		return EPIPE;
	return errno != 0 ? errno : EIO;
}
#else
static long
write_fd(int fd, const char *p, size_t n)
{
	return write(fd, p, n);
}

static void
cut_back(int fd, int64_t size)
{
	while (ftruncate(fd, static_cast<off_t>(size)) == -1 && errno == EINTR)
		;
}

static int
write_errno(void)
{
	return errno != 0 ? errno : EIO;
}
#endif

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
#ifdef _WIN32
	_setmode(fd, _O_BINARY);
	o.kept = _lseeki64(fd, 0, SEEK_CUR);
#else
	o.kept = lseek(fd, 0, SEEK_CUR);
#endif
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

/* Takes the n bytes at out_room, which end in '\n', as one line. */
void
out_commit(out_file &o, size_t n, int32_t tag)
{
	if (o.errnum != 0) {
		o.len = 0;
		return;
	}
#ifdef _WIN32
	o.buf[o.len + n - 1] = '\r';
	o.buf[o.len + n++] = '\n';
#endif
	o.len += n;
	o.tag[o.nlines++] = tag;
}

void
out_line(out_file &o, const char *s, size_t n, int32_t tag)
{
	memcpy(out_room(o), s, n);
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
		long w = write_fd(o.fd, o.buf + done, o.len - done);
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
	if (close(o.fd) == -1 && o.errnum == 0 && errno != EINTR)
		o.errnum = errno;
	return o.errnum;
}
