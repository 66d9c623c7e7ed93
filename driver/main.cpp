/*
 * cos_series: approximates the cosine by partial sums of its Maclaurin
 * series, for each case in cos_input.dat, and writes one result line per
 * case to cos_output.dat.  Type-2 cases trace their search on standard
 * output.  Exit status: 0 when every case was evaluated and written,
 * 1 for a malformed case file, 2 for a file or stream that cannot be
 * opened, read or written, 64 for an argument it does not take.  SIGINT,
 * SIGTERM and SIGHUP end the batch after the case in progress, and then
 * the process, by that signal.
 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "batch.h"
#include "platform.h"
#include "mingw_stdio.h"

const char *inputFilename = "cos_input.dat";
const char *outputFilename = "cos_output.dat";

enum { status_usage = 64 };

static volatile sig_atomic_t stop_signal = 0;

static const int stop_signals[] = {
	SIGINT, SIGTERM,
#ifdef SIGHUP
	SIGHUP,
#endif
#ifdef SIGBREAK
	SIGBREAK,
#endif
};

static const char usage[] = "usage: cos_series [--help | --version]\n";
static const char help[] =
    "Reads the cases in cos_input.dat in the working directory and writes\n"
    "one result line per case to cos_output.dat; type-2 cases also trace\n"
    "their search on standard output.\n"
    "Exit status: 0 every case written, 1 a malformed case file, 2 a file\n"
    "or stream that cannot be opened, read or written, 64 a bad argument.\n"
    "See man cos_series.\n";

/*
 * --help and --version; anything else is refused, since a file name
 * given here would otherwise be ignored while cos_input.dat is read.
 * Returns false when the batch is to run.
 */
static bool
run_arguments(int argc, char *argv[], batch_files &f, int &status)
{
	char q[quote_max];

	if (argc < 2)
		return false;
	for (int i = 1; i < argc; i++) {
		const char *a = argv[i];
		if (strcmp(a, "--help") != 0 && strcmp(a, "--version") != 0
#ifdef _WIN32
		    && strcmp(a, "/?") != 0
#endif
		) {
			warnmsg(f, "unexpected argument %s",
			    quoted(q, a, strlen(a)));
			fputs(usage, stderr);
			status = status_usage;
			return true;
		}
	}
	if (strcmp(argv[1], "--version") == 0)
		fputs("cos_series " COS_SERIES_VERSION "\n", stdout);
	else {
		fputs(usage, stdout);
		fputs(help, stdout);
	}
	status = status_ok;
	if (fflush(stdout) == EOF || ferror(stdout)) {
		warnmsg(f, "standard output: %s", strerror(errno));
		status = status_io_error;
	}
	return true;
}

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

/*
 * On Windows the handler runs on a thread of its own while the main one
 * may be blocked in a read, which it asks the system to give up; and
 * not every runtime resets the handler, so it does so itself.
 */
static void
on_signal(int sig)
{
	stop_signal = sig;
#ifdef _WIN32
	signal(sig, SIG_DFL);
	cancel_main_read();
#endif
}

/*
 * The stop signals (Ctrl-C and Ctrl-Break on Windows) end the batch
 * after the case in progress.  System calls are not restarted, so that
 * a read that waits for input returns; a second signal of the same kind
 * acts at once.  Signals ignored at start stay ignored.  SIGPIPE and
 * SIGXFSZ are ignored: a reader that went away and a file-size limit are
 * write errors, reported as such.
 */
static void
catch_signals()
{
#ifdef _WIN32
	watch_main_thread();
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
	signal(SIGXFSZ, SIG_IGN);
#endif
}

/*
 * Holds the stop signals back, or lets them through again.  Windows runs
 * its handler on another thread, which cannot be held back so.
 */
static void
hold_stops(bool hold)
{
#ifndef _WIN32
	static sigset_t before;
	sigset_t set;

	if (!hold) {
		sigprocmask(SIG_SETMASK, &before, nullptr);
		return;
	}
	sigemptyset(&set);
	for (int sig : stop_signals)
		sigaddset(&set, sig);
	sigprocmask(SIG_BLOCK, &set, &before);
#else
	(void)hold;
#endif
}

/* Why fd may not be used: it is also standard output or error; or null. */
static const char *
shared_with_std(int fd)
{
	if (same_file(fd, 1))
		return "is also standard output";
	if (same_file(fd, 2))
		return "is also standard error";
	return nullptr;
}

/*
 * Opens the result file for this run alone.  A file that another holds
 * may be held by standard output or error, which names it better.
 */
static int
open_alone_checked(const char *&why)
{
	bool busy;
	int fd = open_alone(outputFilename, busy), q;

	if (fd == -1 && busy) {
		why = "in use by another run";
		if ((q = open_query(outputFilename)) != -1) {
			if (const char *s = shared_with_std(q))
				why = s;
			close(q);
		}
	}
	return fd;
}

/*
 * Opens the result file without truncating it, takes it for this run
 * alone, and truncates it once it is known to be no other stream of the
 * run (not the case file, by a hard or a symbolic link, nor standard
 * output or error) and no stop was asked for.  A file that is not
 * regular (a FIFO, /dev/full) is not truncated.  Returns the descriptor,
 * or -1 with why set, or with errno set when why is null.
 */
static int
open_result(int in, const char *&why)
{
	struct stat st;
	int fd, e;
	bool ok;

	why = nullptr;
	if ((fd = open_alone_checked(why)) == -1)
		return fd;
	why = same_file(fd, in) ? "is the case file" : shared_with_std(fd);
	/* A stop that comes now waits until the file is truncated or not. */
	hold_stops(true);
	ok = why == nullptr && !stop_signal && fstat(fd, &st) == 0 &&
	    (!S_ISREG(st.st_mode) || truncate_to_zero(fd) == 0);
	e = errno;
	hold_stops(false);
	if (ok)
		return fd;
	close(fd);
	errno = e;
	return -1;
}

/*
 * Opens the case file, and once it has been read from, the result file;
 * runs the batch, and closes both, the case file first.  The result file
 * is not touched unless the case file opens and reads, and no stop was
 * asked for.  Only the first I/O error on the files is reported.  An
 * open or a read that a stop broke off is not reported: the stop is.
 */
static int
run_files(batch_files &f, out_file &result)
{
	static case_reader r;	/* its token buffer is large for a stack */
	const char *why = nullptr;
	FILE *in;
	int fd, status = status_io_error;

	if ((in = fopen(inputFilename, "r")) == nullptr) {
		if (!stop_signal)
			warnmsg(f, "%s: %s", inputFilename, strerror(errno));
		return status;
	}
	/* Larger buffers: fewer system calls on long batches. */
	setvbuf(in, nullptr, _IOFBF, 1 << 16);
	if ((why = shared_with_std(fileno(in))) != nullptr)
		warnmsg(f, "%s: %s", inputFilename, why);
	else switch (reader_start(r, in, &stop_signal)) {
	case read_fault:
		warnmsg(f, "%s: %s", inputFilename, strerror(r.errnum));
		break;
	case read_ok:
		if (stop_signal)
			break;
		if ((fd = open_result(fileno(in), why)) != -1) {
			out_init(result, fd, true);
			f.out = &result;
			status = run_batch(f, r);
		} else if (why != nullptr)
			warnmsg(f, "%s: %s", outputFilename, why);
		else if (!stop_signal)
			warnmsg(f, "%s: %s", outputFilename, strerror(errno));
		break;
	default:
		break;
	}
	if (fclose(in) == EOF && status != status_io_error) {
		warnmsg(f, "%s: %s", inputFilename, strerror(errno));
		status = status_io_error;
	}
	if (f.out != nullptr && out_close(result) != 0 &&
	    status != status_io_error) {
		warnmsg(f, "%s: %s", outputFilename, strerror(result.errnum));
		status = status_io_error;
	}
	return status;
}

int
main(int argc, char *argv[])
{
	static out_file result, trace;
	batch_files f;
	int status = status_io_error;

	f.inname = inputFilename;
	f.outname = outputFilename;
	/* With no standard descriptors held, nothing can be reported. */
	if (!run_arguments(argc, argv, f, status) && guard_std_descriptors()) {
		catch_signals();
		out_init(trace, 1, false);
		f.trace = &trace;
		status = finish_trace(f, run_files(f, result));
		if (stop_signal) {
			warnmsg(f, "interrupted after case %d",
			    static_cast<int>(f.cases_done));
			signal(stop_signal, SIG_DFL);
			raise(stop_signal);
		}
	}
	return status;
}
