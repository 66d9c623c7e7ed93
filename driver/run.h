/*
 * The life of the files of one run: the case file is opened and read
 * first; the result file and the files beside it (the trace, the report,
 * the picture) are opened and checked only then, and truncated once all
 * of them are; all are closed, the case file first.
 */
#ifndef RUN_H
#define RUN_H

#include <signal.h>

#include "batch.h"

/* The files a run may write beside the result file. */
enum { side_trace, side_report, side_plot, side_count };

/*
 * One of them: its name as the user gave it, or null when it is not
 * asked for (a trace on standard output is the caller's).
 */
struct side_file {
	const char *name;
	int fd;
};

/*
 * The run's streams beside the case file: the result file, standard
 * output where f.out_std says so; each side file asked for.
 */
struct run_streams {
	out_file *result, *trace, *report;
	plot *pic;		/* started by the caller */
	side_file side[side_count];
};

/*
 * Opens the result file f.outname and each side file of s that is
 * asked for, for this run alone, and truncates them once each is known
 * to be no other stream of the run (not the case file in, by a hard or
 * a symbolic link, nor standard output or error, nor one opened before
 * it) and no stop was asked for.  A file that is not regular (a FIFO,
 * /dev/full) is not truncated.  Returns the result file's descriptor,
 * or -1 with bad set to the name of the file refused, and why set, or
 * with errno set when why is null.
 */
int open_outputs(const batch_files &f, int in, run_streams &s,
    const volatile sig_atomic_t *stop, const char *&bad, const char *&why);

/* open_outputs of the result file alone. */
int open_result(const batch_files &f, int in, const volatile sig_atomic_t *stop,
    const char *&why);

/*
 * Runs the batch of f.inname into f.outname, and the trace, the report
 * and the picture that s asks for, and returns the exit status.  The
 * picture is written at the end, whole, or cut back to nothing after a
 * failed write.  No
 * file is touched unless the case file opens and reads, and no stop was
 * asked for.  Only the first I/O error on the files is reported.  An
 * open or a read that a stop broke off is not reported: the stop is.
 */
int run_files(batch_files &f, run_streams &s, const volatile sig_atomic_t *stop);

#endif
