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

struct case_reader {
	FILE *fp;
	const volatile sig_atomic_t *stop;	/* nonzero: stop reading */
	uint64_t line;		/* the line of the next byte, from 1 */
	int last;		/* the last byte read, or EOF */
	int nback;		/* bytes pushed back, in back[nback-1..0] */
	unsigned char back[3];
	uint64_t where;		/* the line of the token, or of the end of file */
	int first;		/* the file's first byte, or EOF */
	int errnum;
	size_t len;		/* the token's length; it may hold NULs */
	char tok[token_max + 1];
};

read_result reader_start(case_reader &r, FILE *fp, const volatile sig_atomic_t *stop);
read_result read_token(case_reader &r);

/*
 * Whether the file looks like UTF-16, from its first token, just read:
 * the file starts with a UTF-16 byte-order mark, or the token alternates
 * NUL bytes with printable ASCII.
 */
bool looks_utf16(const case_reader &r);

#endif
