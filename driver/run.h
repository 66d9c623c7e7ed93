/*
 * The life of the two files in one run: the case file is opened and
 * read first; the result file is opened, checked and truncated only
 * then; both are closed, the case file first.
 */
#ifndef RUN_H
#define RUN_H

#include <signal.h>

#include "batch.h"

/*
 * Opens the result file f.outname for this run alone, and truncates it
 * once it is known to be no other stream of the run (not the case file
 * in, by a hard or a symbolic link, nor standard output or error) and
 * no stop was asked for.  A file that is not regular (a FIFO,
 * /dev/full) is not truncated.  Returns the descriptor, or -1 with why
 * set, or with errno set when why is null.
 */
int open_result(const batch_files &f, int in, const volatile sig_atomic_t *stop,
    const char *&why);

/*
 * Runs the batch of f.inname into f.outname, through result, and
 * returns the exit status.  The result file is not touched unless the
 * case file opens and reads, and no stop was asked for.  Only the first
 * I/O error on the files is reported.  An open or a read that a stop
 * broke off is not reported: the stop is.
 */
int run_files(batch_files &f, out_file &result, const volatile sig_atomic_t *stop);

#endif
