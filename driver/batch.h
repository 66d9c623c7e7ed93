/*
 * The case batch: reads cases from a case file, evaluates each one and
 * writes one result line per case.  main and the fuzzer share it.
 */
#ifndef BATCH_H
#define BATCH_H

#include <stdint.h>
#include <stdio.h>

/* Exit statuses, in rising order of severity. */
enum { status_ok = 0, status_bad_input = 1, status_io_error = 2 };

struct batch_files {
	FILE *in;		/* the case file */
	FILE *out;		/* the result file */
	FILE *trace;	/* standard output: the type-2 trace */
	FILE *err;		/* standard error: messages */
	const char *inname;
	const char *outname;
};

int32_t term_count(double parameter);
void report(FILE *err, const char *name, const char *what);
int run_batch(const batch_files &f);

#endif
