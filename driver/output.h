/*
 * A stream written in whole lines, through a buffer of its own, straight
 * to its descriptor.  A write that a signal breaks off is carried on, so
 * that an interruption never cuts a line.  After a failed write the
 * program's own regular file is cut back to the end of its last whole
 * line, and nothing more is written to the stream.  On Windows each line
 * ends in CR LF.
 */
#ifndef OUTPUT_H
#define OUTPUT_H

#include <stddef.h>
#include <stdint.h>

#include "number_text.h"

/* The room in which a caller formats a line, its NUL included. */
enum { out_line_max = text_line_max };

/* Plain data, set up by out_init, so that a static one needs no constructor. */
struct out_file {
	int fd;
	bool cut_back;		/* cut back to whole lines after a failure */
	int errnum;		/* the first write error; 0 while none */
	int64_t kept;		/* bytes of whole lines in the file */
	int32_t kept_tag;	/* the tag of the last of those lines */
	size_t len;		/* bytes in buf */
	size_t nlines;		/* lines in buf, and their tags */
	char buf[1 << 16];
	int32_t tag[1 << 11];
};

void out_init(out_file &o, int fd, bool own);
char *out_room(out_file &o);
void out_commit(out_file &o, int n, int32_t tag);
void out_line(out_file &o, const char *s, int n, int32_t tag);
bool out_flush(out_file &o);
int out_close(out_file &o);

#endif
