/*
 * cos_series: approximates the cosine by partial sums of its Maclaurin
 * series, for each case in cos_input.dat, and writes one result line per
 * case to cos_output.dat.  Type-2 cases trace their search on standard
 * output.  Exit status: 0 when every case was evaluated and written,
 * 1 for a malformed case file, 2 for a file or stream that cannot be
 * opened, read or written.  SIGINT, SIGTERM and SIGHUP end the batch
 * after the case in progress, and then the process, by that signal.
 */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "batch.h"

#if defined(__MINGW32__) && __USE_MINGW_ANSI_STDIO
#error "a C++ library header switched MinGW to its own stdio"
#endif

const char *inputFilename = "cos_input.dat";
const char *outputFilename = "cos_output.dat";

static const int stop_signals[] = {
	SIGINT, SIGTERM,
#ifdef SIGHUP
	SIGHUP,
#endif
#ifdef SIGBREAK
	SIGBREAK,
#endif
};

/*
 * A standard descriptor closed at start is opened on /dev/null for
 * reading, so that neither file takes its number.  Writes to it still
 * fail, as they would on the closed descriptor.
 */
static bool
guard_std_descriptors()
{
#ifndef _WIN32
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
		    open("/dev/null", O_RDONLY) != fd)
			return false;
#endif
	return true;
}

static void
on_signal(int sig)
{
	batch_interrupt = sig;
}

/*
 * The stop signals (Ctrl-C and Ctrl-Break on Windows) end the batch
 * after the case in progress.  System calls are not restarted, so that
 * a read that waits for input returns; a second signal of the same kind
 * acts at once.  Signals ignored at start stay ignored.  SIGPIPE is
 * ignored: a reader of the trace that went away is a write error.
 */
static void
catch_signals()
{
#ifdef _WIN32
	for (int sig : stop_signals)
		signal(sig, on_signal);
#else
	struct sigaction sa, old;

	memset(&sa, 0, sizeof sa);
	sa.sa_handler = on_signal;
	sigemptyset(&sa.sa_mask);
	sa.sa_flags = static_cast<int>(SA_RESETHAND);
	for (int sig : stop_signals)
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			sigaction(sig, &sa, nullptr);
	signal(SIGPIPE, SIG_IGN);
#endif
}

/*
 * Opens the result file for writing, created or truncated.  A result
 * file that is the case file itself, by a hard or a symbolic link, is
 * refused before anything is truncated, with *same set.  Returns null
 * with errno set on failure.
 */
static FILE *
open_result(FILE *in, bool &same)
{
#ifdef _WIN32
	(void)in;
	same = false;
	return fopen(outputFilename, "w");
#else
	struct stat si, so;
	FILE *out = nullptr;
	int fd, e;

	if ((fd = open(outputFilename, O_WRONLY | O_CREAT, 0666)) == -1)
		return nullptr;
	if (fstat(fileno(in), &si) == 0 && fstat(fd, &so) == 0) {
		same = si.st_dev == so.st_dev && si.st_ino == so.st_ino;
		if (!same && (!S_ISREG(so.st_mode) || ftruncate(fd, 0) == 0))
			out = fdopen(fd, "w");
	}
	if (out == nullptr) {
		e = errno;
		close(fd);
		errno = e;
	}
	return out;
#endif
}

/*
 * Closes fp, folding a failure into the status.  Only the first I/O
 * error on the files is reported: a stream that failed fails again when
 * it is closed.
 */
static int
close_checked(batch_files &f, FILE *fp, const char *name, int status)
{
	if (fclose(fp) == EOF && status != status_io_error) {
		warnmsg(f, "%s: %s", name, strerror(errno));
		status = status_io_error;
	}
	return status;
}

/*
 * Flushes the trace, and reports once a standard output that could not
 * be written; a write that the interruption broke off is part of it.
 */
static int
finish_trace(batch_files &f, int status)
{
	flush_trace(f);
	if (f.trace_errno == 0 || (f.trace_errno == EINTR && batch_interrupt))
		return status;
	warnmsg(f, "standard output: %s", strerror(f.trace_errno));
	return status_io_error;
}

/*
 * Opens the case file, then, once it has been read from, the result file;
 * runs the batch, and closes both, the case file first.  The result file
 * is not touched unless the case file opens and reads.
 */
static int
run_files(batch_files &f)
{
	static case_reader r;
	int status = status_io_error;
	bool same = false;

	if ((f.in = fopen(inputFilename, "r")) == nullptr) {
		warnmsg(f, "%s: %s", inputFilename, strerror(errno));
		return status;
	}
	/* Larger buffers: fewer system calls on long batches. */
	setvbuf(f.in, nullptr, _IOFBF, 1 << 16);
	if (!reader_start(r, f.in))
		warnmsg(f, "%s: %s", inputFilename, strerror(errno));
	else if ((f.out = open_result(f.in, same)) == nullptr)
		warnmsg(f, "%s: %s", outputFilename,
		    same ? "is the case file" : strerror(errno));
	else {
		setvbuf(f.out, nullptr, _IOFBF, 1 << 16);
		status = run_batch(f, r);
	}
	status = close_checked(f, f.in, inputFilename, status);
	if (f.out != nullptr)
		status = close_checked(f, f.out, outputFilename, status);
	return status;
}

int
main()
{
	batch_files f{nullptr, nullptr, stdout, stderr, inputFilename,
	    outputFilename, 0, 0};
	int status = status_io_error;

	/* With no standard descriptors held, nothing can be reported. */
	if (guard_std_descriptors()) {
		catch_signals();
		status = finish_trace(f, run_files(f));
		if (batch_interrupt) {
			warnmsg(f, "interrupted after case %d",
			    static_cast<int>(f.cases_done));
			signal(batch_interrupt, SIG_DFL);
			raise(batch_interrupt);
		}
	}
	return status;
}
