/*
 * A stream written in whole lines, through a buffer of its own, straight
 * to its descriptor.  A write that a signal breaks off is carried on, so
 * that an interruption never cuts a line.  After a failed write the
 * program's own regular file is cut back to the end of its last whole
 * line, and nothing more is written to the stream.  Lines come in
 * records, one or more whole lines with one tag.  A stream may follow a
 * leader: it is written each time the leader is, right after it, and
 * only its records tagged up to the tag of the leader's last whole line
 * written; once the leader has failed, the others are dropped.  Tags
 * rise or stay from record to record.  On Windows each line ends in
 * CR LF, unless the stream keeps its line ends as given.
 */
#ifndef OUTPUT_H
#define OUTPUT_H

#include <stddef.h>
#include <stdint.h>

#include "number_text.h"
#include "platform.h"

/* The room in which a caller formats a line, its NUL included. */
enum { out_line_max = text_line_max };

/*
 * Plain data, set up by out_init, so that a static one needs no
 * constructor.  A stream buffers 8 KiB and 512 records.  One of a
 * batch's many lines (out_blocks), and a follower, buffer 512 KiB and
 * 32768 records, more than the lines of 16 bytes or more that 512 KiB
 * holds: a write costs some microseconds on top of its bytes, and each
 * time a follower fills, its leader writes first.  Against 8 KiB for the
 * result file and 64 KiB for the trace, the benchmark batches of 200000
 * cases (bench/figures.sh: typical, trace, long) make 40, 470 and 494
 * writes, not 2296, 3848 and 4034, in 0.78, 0.82 and 0.84 of the time to
 * a file (bench/side_by_side.sh, median of 11); 256 KiB makes 80, 944
 * and 988, and 1 MiB 20, 236 and 246 in much the same time as 512 KiB,
 * with a peak of 3.6 MiB on the typical batch against 2.6.  The records,
 * one a result line and one a search's trace, are 128 KiB of that peak
 * and 7 instructions a case, all that fewer records could save.  On a
 * pipe or a socket the buffer is 64 KiB, a pipe's capacity on Linux: a
 * larger write waits for the reader, where one that fits lets the
 * program go on while it reads (the trace batch through cat: 0.145 s in
 * writes of 512 KiB, 0.108 s in 64 KiB, as before).  A page is touched
 * only once it is used: a stream of a few lines touches a few pages, and
 * a leader whose follower fills first only what it holds then.
 */
enum {
	out_plain = 1 << 13,		/* a stream's bytes */
	out_plain_recs = 1 << 9,	/* and records */
	out_block = 1 << 19,		/* those of one of many lines */
	out_block_recs = 1 << 15,
	out_pipe_block = 1 << 16,	/* its bytes on a pipe or a socket */
	out_piece = 1 << 13,		/* a write there, where before_wait is set */
};

struct out_file {
	int fd;
	bool cut_back;		/* cut back to whole lines after a failure */
	bool crlf;		/* a CR before each '\n': on Windows, unless cleared */
	bool paced;		/* a pipe or a socket, whose reader sets the pace */
	int errnum;		/* the first write error; 0 while none */
	int64_t kept;		/* bytes of whole lines in the file */
	int32_t kept_tag;	/* the tag of the last of those lines */
	out_file *leader;	/* the stream this one follows, or null */
	out_file *follower;	/* the stream that follows this one, or null */
	void (*before_wait)(const void *);	/* called before each write, if set */
	const void *wait_arg;	/* and given this */
	size_t size, max_recs;	/* the room in buf, and in tag and rec_end */
	size_t len;		/* bytes in buf */
	size_t nrecs;		/* records in buf */
	int32_t tag[out_block_recs];	/* each record's tag */
	uint32_t rec_end[out_block_recs];	/* and where in buf it ends */
	char buf[out_block];
};

void out_init(out_file &o, int fd, bool own);
void out_blocks(out_file &o);
void out_follow(out_file &follower, out_file &leader);
char *out_make_room(out_file &o, size_t k);
void out_commit_text(out_file &o, char *end, bool bad, int32_t tag);
bool out_flush(out_file &o);
int out_close(out_file &o);

/* Whether the buffer has room for k lines of up to out_line_max bytes as one record. */
inline bool
out_has_room(const out_file &o, size_t k)
{
	return o.size - o.len > k * out_line_max && o.nrecs < o.max_recs;
}

/* Takes buf[o.len, end) as one record, tagged tag. */
inline void
out_take(out_file &o, size_t end, int32_t tag)
{
	o.len = end;
	o.tag[o.nrecs] = tag;
	o.rec_end[o.nrecs++] = static_cast<uint32_t>(end);
}

/*
 * Room for k lines of up to out_line_max bytes each, back to back, their
 * NULs included, as one record.  After a failure the room is scratch
 * space, and what is put there is dropped.
 */
inline char *
out_room(out_file &o, size_t k = 1)
{
	return out_has_room(o, k) ? o.buf + o.len : out_make_room(o, k);
}

/*
 * out_commit_text, its common way inline: the bytes from out_room to
 * end, whole lines, taken as one record where the stream is well, adds
 * no CRs and none failed to be made.  A search's trace takes it:
 * callgrind, 200000 cases of the trace benchmark batch, 1,326
 * instructions a case, against 1,332 with a call for each.
 */
inline void
out_commit_to(out_file &o, char *end, bool bad, int32_t tag)
{
	if (o.errnum == 0 && !bad && !o.crlf && end > o.buf + o.len)
		out_take(o, static_cast<size_t>(end - o.buf), tag);
	else
		out_commit_text(o, end, bad, tag);
}

/*
 * Takes the n bytes at out_room, which end in '\n', as one line, its own
 * record.  n is what formatting it in out_line_max bytes returned: a
 * line that could not be made, or that was cut, fails the stream after
 * the lines before.
 */
inline void
out_commit(out_file &o, int n, int32_t tag)
{
	bool made = n > 0 && n < out_line_max;

	if (o.errnum == 0 && made && !o.crlf)
		out_take(o, o.len + static_cast<size_t>(n), tag);
	else
		out_commit_text(o, o.buf + o.len + (made ? n : 0), !made, tag);
}

#endif
