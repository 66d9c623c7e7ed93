/*
 * The case file as a stream of tokens: runs of bytes that are not white
 * space in the C locale, each with the line it starts on.  A line ends at
 * LF, at CR, or at CR LF, which counts once.
 */
#ifndef CASE_READER_H
#define CASE_READER_H

#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* The longest token a field may have, in bytes. */
enum { token_max = 4096 };

/* What a read gave. */
enum read_result {
	read_ok,	/* a token */
	read_long,	/* a token longer than token_max; its first bytes are in tok */
	read_end,	/* the end of the file */
	read_fault,	/* a read error; errnum holds the cause */
	read_stop	/* a stop was asked for */
};

/*
 * The reader's own block: the bytes of one read, and after them NULs:
 * buf[end] ends every scan of them, and the rest let a scan load 8 bytes
 * at any byte up to buf[end].
 */
enum { block_size = 1 << 16, block_pad = 8 };

/*
 * A token lies in buf, followed by a NUL written over the byte that ended
 * it; one that a refill cuts in two is moved to the start of buf first,
 * and the rest read after it.
 */
struct case_reader {
	FILE *fp;
	int fd;			/* fp's descriptor, or -1: read through fp */
	const volatile sig_atomic_t *stop;	/* nonzero: stop reading */
	void (*before_wait)(const void *);	/* called before each read, if set */
	const void *wait_arg;		/* and given this */
	uint64_t line;		/* the line of the next byte, from 1 */
	int last;		/* the last byte read, or EOF */
	uint64_t where;		/* the line of the token, or of the end of file */
	int first;		/* the file's first byte, or EOF */
	bool ended;		/* the end of the file was read */
	bool fault;		/* a read failed; errnum holds the cause */
	int errnum;
	size_t pos, end;	/* the bytes not yet looked at: buf[pos..end) */
	const char *tok;	/* the token read last */
	size_t len;		/* the token's length; it may hold NULs */
	char buf[block_size + block_pad];
};

/*
 * Starts reading fp, which nothing has read from yet: by its descriptor
 * where it has one, else through fp itself (a stream in memory).
 */
read_result reader_start(case_reader &r, FILE *fp, const volatile sig_atomic_t *stop);

/*
 * Reads the next token, wherever it lies: into tok and len, with the
 * line it starts on in where.  Past token_max bytes it stops with
 * read_long and the first bytes in tok.  The fields read theirs through
 * the look-ahead (case_look.h), which comes here for any token that does
 * not lie whole in the bytes read.
 */
read_result read_token(case_reader &r);

/*
 * Whether the file looks like UTF-16, from its first token, just read:
 * the file starts with a UTF-16 byte-order mark, or the token alternates
 * NUL bytes with printable ASCII.
 */
bool looks_utf16(const case_reader &r);

#endif
