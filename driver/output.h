/*
 * A stream written in whole lines, through a buffer of its own, straight
 * to its descriptor.  A write that a signal breaks off is carried on, so
 * that an interruption never cuts a line.  After a failed write the
 * program's own regular file is cut back to the end of its last whole
 * line, and nothing more is written to the stream.  A stream may follow
 * a leader: it is written each time the leader is, right after it, and
 * only its lines tagged up to the tag of the leader's last whole line
 * written; once the leader has failed, the others are dropped.  Tags rise
 * or stay from line to line.  On Windows each line ends in CR LF.
 */
#ifndef OUTPUT_H
#define OUTPUT_H

#include <stddef.h>
#include <stdint.h>

#include "number_text.h"

/* The room in which a caller formats a line, its NUL included. */
enum { out_line_max = text_line_max };

/*
 * Plain data, set up by out_init, so that a static one needs no
 * constructor.  A stream buffers 64 KiB and 2048 lines.  A follower
 * buffers twice the bytes and four times the lines: it holds the lines
 * of the cases whose lines its leader holds, which for a trace are about
 * twice the bytes of the result lines in a typical batch, so that it
 * seldom makes its leader write before the leader's buffer is full.
 */
struct out_file {
	int fd;
	bool cut_back;		/* cut back to whole lines after a failure */
	int errnum;		/* the first write error; 0 while none */
	int64_t kept;		/* bytes of whole lines in the file */
	int32_t kept_tag;	/* the tag of the last of those lines */
	out_file *leader;	/* the stream this one follows, or null */
	out_file *follower;	/* the stream that follows this one, or null */
	size_t size, max_lines;	/* the room in buf and tag */
	size_t len;		/* bytes in buf */
	size_t nlines;		/* lines in buf, and their tags */
	char buf[1 << 17];
	int32_t tag[1 << 13];
};

void out_init(out_file &o, int fd, bool own);
void out_follow(out_file &follower, out_file &leader);
char *out_room(out_file &o);
void out_commit(out_file &o, int n, int32_t tag);
void out_line(out_file &o, const char *s, int n, int32_t tag);
bool out_flush(out_file &o);
int out_close(out_file &o);

#endif
