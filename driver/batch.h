/*
 * The case batch: reads cases from a case file, evaluates each one and
 * writes one result line per case.  main and the fuzzer share it.
 */
#ifndef BATCH_H
#define BATCH_H

#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* Exit statuses, in rising order of severity. */
enum { status_ok = 0, status_bad_input = 1, status_io_error = 2 };

/* The longest token a field may have, in bytes. */
enum { token_max = 4096 };

/*
 * The streams of one run.  trace is standard output; once a write to it
 * fails it is set to null, trace_errno keeps the cause, and the batch
 * goes on without a trace.
 */
struct batch_files {
	FILE *in;		/* the case file */
	FILE *out;		/* the result file */
	FILE *trace;	/* standard output: the type-2 trace */
	FILE *err;		/* standard error: messages */
	const char *inname;
	const char *outname;
	int trace_errno;
	int32_t cases_done;	/* the last case finished, for an interruption */
};

/* Why a token could not be read, beyond the end of the file. */
enum { fault_none, fault_io, fault_stop };

/* The case file as a stream of white-space separated tokens. */
struct case_reader {
	FILE *fp;
	uint64_t line;		/* the line of the next byte, from 1 */
	int last;			/* the last byte read, or EOF */
	int nback;			/* bytes pushed back, in back[nback-1..0] */
	unsigned char back[3];
	uint64_t where;		/* the line of the token, or of the end of file */
	int fault;			/* fault_io: errnum holds the cause */
	int errnum;
	size_t len;			/* the token's length; it may hold NULs */
	char tok[token_max + 1];
	char why[224];		/* the text of the last refusal */
};

/* Set by a signal handler: stop after the case in progress. */
extern volatile sig_atomic_t batch_interrupt;

int32_t term_count(double parameter);
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void warnmsg(batch_files &f, const char *fmt, ...);
void flush_trace(batch_files &f);
bool reader_start(case_reader &r, FILE *fp);
int run_batch(batch_files &f, case_reader &r);

#endif
