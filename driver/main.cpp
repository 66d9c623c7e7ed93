/*
 * cos_series: approximates the cosine by partial sums of its Maclaurin
 * series, for each case in cos_input.dat, and writes one result line per
 * case to cos_output.dat.  Type-2 cases trace their search on standard
 * output.  Exit status: 0 when every case was evaluated and written,
 * 1 for a malformed case file, 2 for a file that cannot be opened, read
 * or written.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "batch.h"

const char *inputFilename = "cos_input.dat";
const char *outputFilename = "cos_output.dat";

/*
 * Closes fp and flushes standard output, folding any failure into the
 * status.  Only the first I/O error is reported: a stream that already
 * failed fails again when it is closed.
 */
static int
close_checked(FILE *fp, const char *name, int status)
{
	if (fclose(fp) == EOF && status != status_io_error) {
		report(stderr, name, strerror(errno));
		status = status_io_error;
	}
	return status;
}

static int
flush_stdout(int status)
{
	if ((fflush(stdout) == EOF || ferror(stdout)) &&
	    status != status_io_error) {
		report(stderr, "standard output", strerror(errno));
		status = status_io_error;
	}
	return status;
}

int
main()
{
	FILE *in, *out;
	int status = status_io_error;

	/* The result file is not touched unless the case file opens. */
	if ((in = fopen(inputFilename, "r")) == nullptr)
		report(stderr, inputFilename, strerror(errno));
	else if ((out = fopen(outputFilename, "w")) == nullptr) {
		report(stderr, outputFilename, strerror(errno));
		fclose(in);
	} else {
		/* Larger buffers: fewer system calls on long batches. */
		setvbuf(in, nullptr, _IOFBF, 1 << 16);
		setvbuf(out, nullptr, _IOFBF, 1 << 16);
		status = run_batch({in, out, stdout, stderr, inputFilename,
		    outputFilename});
		status = close_checked(in, inputFilename, status);
		status = close_checked(out, outputFilename, status);
	}
	return flush_stdout(status);
}
