#include "output.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"

/* A pipe's or a socket's mode: a reader at the other end takes the bytes. */
static bool
paced_mode(unsigned m)
{
#ifdef S_ISSOCK
	if (S_ISSOCK(m))
		return true;
#endif
	return S_ISFIFO(m);
}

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
	bool known = fstat(fd, &st) == 0;

	o.fd = fd;
	set_binary(fd);
	o.kept = file_offset(fd);
	o.cut_back = own && known && S_ISREG(st.st_mode) && o.kept >= 0;
	o.paced = known && paced_mode(st.st_mode);
	o.crlf = crlf_lines;
	if (o.kept < 0)
		o.kept = 0;
	o.errnum = 0;
	o.kept_tag = 0;
	o.leader = o.follower = nullptr;
	o.before_wait = nullptr;
	o.wait_arg = nullptr;
	o.size = out_plain;
	o.max_recs = out_plain_recs;
	o.len = o.nrecs = 0;
}

/* From now on o is a stream of many lines: 512 KiB, or 64 KiB on a pipe. */
void
out_blocks(out_file &o)
{
	o.size = o.paced ? size_t{out_pipe_block} : sizeof o.buf;
	o.max_recs = sizeof o.tag / sizeof o.tag[0];
}

/* From now on follower is written only with leader, and after it. */
void
out_follow(out_file &follower, out_file &leader)
{
	follower.leader = &leader;
	leader.follower = &follower;
	out_blocks(follower);
}

static void write_lines(out_file &o, size_t n, size_t k);

/* out_room's way when the buffer is short of room. */
char *
out_make_room(out_file &o, size_t k)
{
	if (!out_has_room(o, k)) {
		out_flush(o);
		/* Records that wait for the leader fill the buffer: they go now. */
		if (!out_has_room(o, k))
			write_lines(o, o.len, o.nrecs);
	}
	return o.buf + o.len;
}

/*
 * Takes the whole lines put at out_room, up to end, as one record, each
 * line ended by '\n' (CR LF where the stream adds the CR, which the
 * room has a byte for each line).  bad says that a line after them could
 * not be made: the stream then fails, after the lines before it.
 */
void
out_commit_text(out_file &o, char *end, bool bad, int32_t tag)
{
	char *from = o.buf + o.len, *e = end;

	if (o.errnum != 0) {
		o.len = 0;
		return;
	}
	if (o.crlf && e > from) {
		size_t lines = 0;
		for (const char *q = from; q < e; q++)
			lines += *q == '\n';
		/* From the end, each byte moves right by the CRs before it. */
		for (char *q = e, *d = e + lines; d > q;) {
			*--d = *--q;
			if (*q == '\n')
				*--d = '\r';
		}
		e += lines;
	}
	if (e > from)
		out_take(o, static_cast<size_t>(e - o.buf), tag);
	if (bad) {
		out_flush(o);
		if (o.errnum == 0)
			o.errnum = EOVERFLOW;
		o.len = o.nrecs = 0;
	}
}

/*
 * Of the first done bytes of the buffer's first n, which are its first k
 * records and are in the file, the whole lines are kept, and the tag of
 * the last whole record is kept_tag; after a failure a regular file
 * loses the rest, whatever a failed write may have left, and the buffer
 * is emptied.  Otherwise the records after the first k move to the
 * front.
 */
static void
keep(out_file &o, size_t n, size_t k, size_t done)
{
	size_t end = done, whole = k;

	if (done < n) {
		while (end > 0 && o.buf[end - 1] != '\n')
			end--;
		for (whole = 0; whole < k && o.rec_end[whole] <= end; whole++)
			;
	}
	o.kept += static_cast<int64_t>(end);
	if (whole > 0)
		o.kept_tag = o.tag[whole - 1];
	if (o.errnum != 0) {
		if (o.cut_back)
			cut_back(o.fd, o.kept);
		o.len = o.nrecs = 0;
		return;
	}
	memmove(o.buf, o.buf + n, o.len - n);
	memmove(o.tag, o.tag + k, (o.nrecs - k) * sizeof o.tag[0]);
	for (size_t r = k; r < o.nrecs; r++)
		o.rec_end[r - k] = o.rec_end[r] - static_cast<uint32_t>(n);
	o.len -= n;
	o.nrecs -= k;
}

/*
 * Writes buf[from, to) of o, carried on after a signal; returns where it
 * got to, and err the error that stopped it, or 0.
 */
static size_t
write_span(const out_file &o, size_t from, size_t to, int &err)
{
	err = 0;
	while (from < to) {
		long w = write_raw(o.fd, o.buf + from, to - from);
		if (w > 0)
			from += static_cast<size_t>(w);
		else if (w == 0)
			err = EIO;
		else if (errno != EINTR)
			err = write_errno(o.fd);
		if (err != 0)
			break;
	}
	return from;
}

/*
 * The bytes of the n at buf that o's file holds after a failed write, of
 * which the system said done: where the stream is cut back, its file's
 * offset is o.kept before the write.
 */
static size_t
bytes_in_file(const out_file &o, size_t done, size_t n)
{
	int64_t at = file_offset(o.fd) - o.kept;

	return at > static_cast<int64_t>(done) && at <= static_cast<int64_t>(n) ?
	    static_cast<size_t>(at) : done;
}

/* Where a piece of up to piece bytes from done ends, in n. */
static size_t
piece_end(size_t done, size_t n, size_t piece)
{
	return n - done > piece ? done + piece : n;
}

/*
 * Writes the first n bytes of the buffer, which are its first k records.
 * To a pipe or a socket, where there is a before_wait, they go in pieces
 * of 8 KiB, the hook called before each, so that the progress shows
 * while the reader is slow: one that takes a line each 2 ms
 * (e2e.streams-progress-slow) waits some 0.5 s for a piece, and would
 * wait for a whole write of 64 KiB, a pipe's capacity, with nothing
 * shown.  To a fast reader they cost little: the typical batch's results
 * through cat, the progress shown, 0.0185 s, against 0.0166 s in writes
 * of 64 KiB.  msvcrt fails a write that a full disk cannot take whole:
 * Wine's after writing what fits, Windows', as documented, writing none
 * of it.  So where the stream is cut back, the rest after a failed write
 * is tried again in pieces of 8 KiB, until one fails too, and the file
 * keeps the lines that fit, as on POSIX.
 */
static void
write_lines(out_file &o, size_t n, size_t k)
{
	size_t done = 0, piece = o.paced && o.before_wait != nullptr ? size_t{out_piece} : n;
	int err = o.errnum;

	while (err == 0 && done < n) {
		if (o.before_wait != nullptr)
			o.before_wait(o.wait_arg);
		done = write_span(o, done, piece_end(done, n, piece), err);
	}
	if (o.errnum == 0 && err != 0) {
		o.errnum = err;
		if (o.cut_back) {
			done = bytes_in_file(o, done, n);
			for (int e = 0; e == 0 && piece > out_piece && done < n;)
				done = write_span(o, done, piece_end(done, n, out_piece), e);
		}
	}
	keep(o, n, k, done);
}

/* The bytes of the buffer's first k records. */
static size_t
first_records(const out_file &o, size_t k)
{
	return k > 0 ? o.rec_end[k - 1] : 0;
}

/*
 * Writes the follower's records tagged up to its leader's last whole
 * line; the others wait, or, once the leader has failed, are dropped,
 * since they can never follow it.
 */
static void
release(out_file &f, const out_file &leader)
{
	size_t k = f.nrecs;

	if (f.errnum != 0) {
		f.len = f.nrecs = 0;
		return;
	}
	while (k > 0 && f.tag[k - 1] > leader.kept_tag)
		k--;
	if (leader.errnum != 0) {
		f.len = first_records(f, k);
		f.nrecs = k;
	}
	if (k > 0)
		write_lines(f, first_records(f, k), k);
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
		o.len = o.nrecs = 0;
	else if (o.len > 0)
		write_lines(o, o.len, o.nrecs);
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
