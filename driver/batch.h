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
#include "trace.h"

/* The names of the two files, relative to the working directory. */
extern const char *inputFilename;
extern const char *outputFilename;

/* The streams of one batch, as the run sets them up. */
struct batch_files {
	out_file *out = nullptr;	/* the result file */
	trace_stream trace;		/* the trace of the searches */
	diag msg;			/* the messages */
	const char *inname = inputFilename;	/* the case file's, for messages */
	const char *outname = outputFilename;	/* the result file's, for messages */
	out_file *report = nullptr;	/* the study's rows, or none once it failed */
	const char *reportname = nullptr;	/* its file's, for messages */
	plot *pic = nullptr;		/* the study's picture, or none */
	int32_t cases_done = 0;		/* the last case finished */
};

int32_t term_count(double parameter);
int run_batch(batch_files &f, case_reader &r);

#endif
