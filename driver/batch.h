/*
 * The case batch: reads cases from a case file, evaluates each one and
 * writes one result line per case.  The program, its tests, the fuzzer
 * and the benchmarks all run it.
 */
#ifndef BATCH_H
#define BATCH_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "case_reader.h"
#include "output.h"

/* Exit statuses, in rising order of severity. */
enum { status_ok = 0, status_bad_input = 1, status_io_error = 2 };

/*
 * The streams of one run.  Once a write to the trace fails, the trace
 * stops, and the batch goes on without it.
 */
struct batch_files {
	out_file *out = nullptr;	/* the result file */
	out_file *trace = nullptr;	/* standard output, or none */
	FILE *err = stderr;		/* messages */
	const char *inname = "cos_input.dat";
	const char *outname = "cos_output.dat";
	int32_t cases_done = 0;		/* the last case finished */
};

/* Room for a quoted text: 40 bytes, each up to 4 when escaped, and more. */
enum { quote_max = 2 + 40 * 4 + 3 + 1 };

int32_t term_count(double parameter);
const char *quoted(char (&buf)[quote_max], const char *s, size_t n);
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void warnmsg(batch_files &f, const char *fmt, ...);
void flush_trace(batch_files &f);
int run_batch(batch_files &f, case_reader &r);
int finish_trace(batch_files &f, int status);

#endif
