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
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include "batch.h"
#include "diag.h"
#include "platform.h"
#include "run.h"

#include "mingw_stdio.h"

enum { status_usage = 64 };

/* The number of the stop signal that came, or 0. */
static volatile sig_atomic_t stop_asked = 0;

static const char help[] =
    "Reads the cases in cos_input.dat in the working directory and writes\n"
    "one result line per case to cos_output.dat; type-2 cases also trace\n"
    "their search on standard output.\n"
    "Exit status: 0 every case written, 1 a malformed case file, 2 a file\n"
    "or stream that cannot be opened, read or written, 64 a bad argument.\n";

/* The usage line names the system's own help switch where there is one. */
static void
put_usage(FILE *fp)
{
	fputs("usage: cos_series [--help | ", fp);
	if (help_switch != nullptr)
		fprintf(fp, "%s | ", help_switch);
	fputs("--version]\n", fp);
}

enum action { act_run, act_help, act_version, act_refuse };

/*
 * What the arguments ask for.  Anything but --help and --version is
 * refused (bad names it), since a file name given here would otherwise
 * be ignored while cos_input.dat is read; of those two, the first
 * decides.
 */
static action
decide(int argc, char *argv[], const char *&bad)
{
	for (int i = 1; i < argc; i++) {
		const char *a = argv[i];
		if (strcmp(a, "--help") != 0 && strcmp(a, "--version") != 0 &&
		    (help_switch == nullptr || strcmp(a, help_switch) != 0)) {
			bad = a;
			return act_refuse;
		}
	}
	if (argc < 2)
		return act_run;
	return strcmp(argv[1], "--version") == 0 ? act_version : act_help;
}

/* Prints the help or the version, or refuses an argument. */
static int
answer(action a, const char *bad)
{
	char q[quote_max];
	diag d;

	if (a == act_refuse) {
		warnmsg(d, "unexpected argument %s", quoted(q, bad, strlen(bad)));
		put_usage(stderr);
		return status_usage;
	}
	if (a == act_version)
		fputs("cos_series " COS_SERIES_VERSION "\n", stdout);
	else {
		put_usage(stdout);
		fputs(help, stdout);
		fprintf(stdout, "See %s.\n", manual_ref);
	}
	if (fflush(stdout) == EOF || ferror(stdout)) {
		warn_errno(d, "standard output", errno);
		return status_io_error;
	}
	return status_ok;
}

int
main(int argc, char *argv[])
{
	static out_file result, trace;
	static progress prog;
	const char *bad = nullptr;
	action a = decide(argc, argv, bad);
	batch_files f;
	int status = status_io_error;

	if (a != act_run)
		status = answer(a, bad);
	/* With no standard descriptors held, nothing can be reported. */
	else if (guard_std_descriptors()) {
		catch_stops(&stop_asked);
		out_init(trace, 1, false);
		f.trace = f.msg.trace = &trace;
		f.trace_each = is_terminal(1);
		if (is_terminal(2) && !same_terminal(1, 2))
			f.msg.prog = &prog;
		status = finish_trace(f, run_files(f, result, &stop_asked));
		if (stop_asked) {
			warnmsg(f.msg, "interrupted after case %d",
			    static_cast<int>(f.cases_done));
			signal(stop_asked, SIG_DFL);
			raise(stop_asked);
		}
	}
	return status;
}
