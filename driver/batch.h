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
#include "diag.h"
#include "output.h"
#include "plot.h"

/* The names of the two files, relative to the working directory. */
extern const char *inputFilename;
extern const char *outputFilename;

/*
 * The streams of one run.  Once a write to the trace fails, the trace
 * stops, and the batch goes on without it.  On a terminal each search's
 * trace is written when it ends; elsewhere with the result lines of its
 * cases.
 */
struct batch_files {
	out_file *out = nullptr;	/* the result file */
	out_file *trace = nullptr;	/* standard output, or none */
	bool trace_each = false;	/* the trace is on a terminal */
	diag msg;			/* messages; the trace goes first */
	const char *inname = inputFilename;
	const char *outname = outputFilename;
	bool in_std = false;		/* the cases come from standard input */
	bool out_std = false;		/* the results go to standard output */
	out_file *report = nullptr;	/* the study's rows, or none */
	plot *pic = nullptr;		/* the study's picture, or none */
	int32_t cases_done = 0;		/* the last case finished */
};

int32_t term_count(double parameter);
int run_batch(batch_files &f, case_reader &r);
int finish_trace(batch_files &f, int status);

#endif
