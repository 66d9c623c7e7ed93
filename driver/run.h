/*
 * The life of the files of one run: the case file is opened and read
 * first; the result file and the files beside it (the trace, the report,
 * the picture) are opened and checked only then, and truncated once all
 * of them are; all are closed, the case file first.
 */
#ifndef RUN_H
#define RUN_H

#include <signal.h>
#include <stdint.h>
#include <stdio.h>

#include "batch.h"

/*
 * What a run is asked for, by the names the user gave.  Its standard
 * output is the descriptor std_out, and its standard error msg.err: the
 * process's own, or a test's.
 */
struct run_request {
	const char *cases = inputFilename;	/* the case file's name */
	FILE *cases_held = nullptr;	/* the case file held open by the caller, or null */
	const char *results = outputFilename;	/* the result file's name */
	bool results_std = false;	/* the results go to standard output */
	const char *trace = nullptr;	/* its file, "-" for standard output, or null */
	const char *report = nullptr;	/* the report's file, or null */
	bool report_std = false;	/* the report goes to standard output */
	const char *plot = nullptr;	/* the picture's file, or null */
	bool plot_std = false;		/* the picture goes to standard output */
	const int32_t *plot_cases = nullptr;	/* the cases it shows, or the first */
	int n_plot_cases = 0;
	int std_out = 1;
	diag msg;			/* where messages go */
};

/* The files a run may write beside the result file. */
enum { side_trace, side_report, side_plot, side_count };

/*
 * Opens the result file of q and each side file it asks for, in that
 * order, for this run alone, and truncates them once each is known to be
 * no other stream of the run (in is the case file's descriptor) and no
 * stop was asked for; fd[0] is the result file's descriptor, and
 * fd[1 + side] each side file's, or -1.  False, with every file it
 * opened closed, each it made removed again, and none truncated, with
 * bad set to the name of the file
 * refused and why set, or with errno set when why is null (a stop, too).
 */
bool open_outputs(const run_request &q, int in, const volatile sig_atomic_t *stop,
    int (&fd)[1 + side_count], const char *&bad, const char *&why);

/*
 * Runs the batch that q asks for, and returns the exit status, with f
 * the batch's streams as they ended and the cases it finished.  The case
 * file held open (standard input) is read in binary, and left open;
 * another is opened by its name, and closed.  The result file and each
 * file beside it are opened for this run alone, and truncated once each
 * is known to be no other stream of the run (not the case file, by a
 * hard or a symbolic link, nor standard output or error, nor one opened
 * before it) and no stop was asked for; a file that is not regular (a
 * FIFO, /dev/full) is not truncated.  The picture is written at the
 * end, whole, or a file of its own cut back to nothing after a failed
 * write.  An output on standard output is written there, and neither
 * cut back nor closed.  A run refused before it writes removes each file
 * that it made.  No file is
 * touched unless the case file opens and reads, and no stop was asked
 * for.  Only the first I/O error on the files is reported.  An open or
 * a read that a stop broke off is not reported: the stop is.
 */
int run_files(const run_request &q, batch_files &f, const volatile sig_atomic_t *stop);

#endif
