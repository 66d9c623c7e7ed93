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
 * constructor.  A stream buffers 8 KiB and 512 records.  A follower
 * buffers eight times the bytes: it holds the lines of the cases whose
 * lines its leader holds, which for a trace are about twice the bytes of
 * the result lines in a typical batch and far more in a batch of long
 * searches.  Each time it is full its leader writes first, so that in
 * such a batch each of its writes costs two, and a write to a file costs
 * some microseconds on top of its bytes; its records, a search's lines
 * each, are seldom more than a result line's.  A page is touched only
 * once it is used: a leader uses its first eighth, and a follower whose
 * leader fills first uses only what one of the leader's writes releases.
 */
struct out_file {
	int fd;
	bool cut_back;		/* cut back to whole lines after a failure */
	bool crlf;		/* a CR before each '\n': on Windows, unless cleared */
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
	int32_t tag[1 << 9];	/* each record's tag */
	uint32_t rec_end[1 << 9];	/* and where in buf it ends */
	char buf[1 << 16];	/* last: a leader touches its first eighth only */
};

void out_init(out_file &o, int fd, bool own);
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
