/*
 * cos_series: approximates the cosine by partial sums of its Maclaurin
 * series, for each case in the case file (cos_input.dat, or CASES), and
 * writes one result line per case to the result file (cos_output.dat,
 * or RESULTS).  Type-2 cases trace their search on standard output.
 * Exit status: 0 when every case was evaluated and written, 1 for a
 * malformed case file, 2 for a file or stream that cannot be opened,
 * read or written, 64 for an argument it does not take.  SIGINT,
 * SIGTERM and SIGHUP end the batch after the case in progress, and then
 * the process, by that signal.
 */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include "diag.h"
#include "platform.h"
#include "plot.h"
#include "run.h"

#include "mingw_stdio.h"

enum { status_usage = 64 };

/* The number of the stop signal that came, or 0. */
static volatile sig_atomic_t stop_asked = 0;

static const char help_text[] =
    "Approximates the cosine by partial sums of its Maclaurin series.\n"
    "Reads the cases in CASES (cos_input.dat in the working directory) and\n"
    "writes one result line per case to RESULTS (cos_output.dat); type-2\n"
    "cases also trace their search on standard output.  A CASES of - is\n"
    "standard input; a RESULTS or a FILE of - is standard output, which\n"
    "carries one of them: the trace is then off unless --trace names a file.\n"
    "\n"
    "  --report=FILE      one CSV row per case: case, type, x, parameter,\n"
    "                     terms, result, cos, error, wrapped\n"
    "  --plot=FILE        an SVG picture of the error against the terms\n"
    "  --plot-cases=LIST  the cases it shows, as N,N,... (at most " PLOT_MOST_TEXT ";\n"
    "                     the first " PLOT_MOST_TEXT " evaluated by default)\n"
    "  --trace=FILE       the trace to FILE (- standard output)\n"
    "  --no-trace         no trace\n"
    "  --help             this help\n"
    "  --version          the version\n"
    "  --                 ends the options\n";

static const char help_status[] =
    "\n"
    "Exit status: 0 every case written, 1 a malformed case file, 2 a file\n"
    "or stream that cannot be opened, read or written, 64 a bad argument.\n";

static const char version_text[] =
    "cos_series " COS_SERIES_VERSION "\n"
    "Copyright (C) 2026 The cos_series developers\n"
    "License ISC: <https://spdx.org/licenses/ISC.html>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

static void
put_usage(FILE *fp)
{
	fputs("usage: cos_series [OPTION]... [CASES [RESULTS]]\n", fp);
}

enum action { act_run, act_help, act_version, act_refuse };

/* What the arguments ask for. */
struct request {
	action act = act_run;
	const char *bad = nullptr;	/* the argument refused */
	const char *why = nullptr;	/* why, or null: it is not taken */
	const char *operand[2] = {nullptr, nullptr};
	int operands = 0;
	const char *trace = "-";	/* "-" standard output, null none */
	bool trace_given = false;
	const char *report = nullptr, *plot = nullptr;
	const char *named[side_count] = {nullptr, nullptr, nullptr};	/* the options that named them */
	int at[side_count] = {0, 0, 0};	/* and where */
	const char *mixes = nullptr;	/* the option bad would mix with, or null */
	const char *plot_cases = nullptr;
	int32_t chosen[plot_most];
	int nchosen = 0;
};

/* The value of "--name=value" in a, or null when a is not that option. */
static const char *
value_of(const char *a, const char *name)
{
	size_t n = strlen(name);

	return strncmp(a, name, n) == 0 && a[n] == '=' ? a + n + 1 : nullptr;
}

static bool
refuse(request &q, const char *a, const char *why)
{
	q.act = act_refuse;
	q.bad = a;
	q.why = why;
	return false;
}

/* Notes that argument n, a, names side output i; returns its file, v. */
static const char *
named_by(request &q, int i, const char *a, int n, const char *v)
{
	q.named[i] = a;
	q.at[i] = n;
	return v;
}

/* Takes the option a, argument number n; false when it is refused. */
static bool
take_option(request &q, const char *a, int n)
{
	const char *v = nullptr;

	if (strcmp(a, "--help") == 0 || strcmp(a, "--version") == 0) {
		if (q.act == act_run)
			q.act = a[2] == 'h' ? act_help : act_version;
	} else if (strcmp(a, "--no-trace") == 0) {
		q.trace = nullptr;
		q.trace_given = true;
	} else if ((v = value_of(a, "--trace")) != nullptr) {
		q.trace = named_by(q, side_trace, a, n, v);
		q.trace_given = true;
	} else if ((v = value_of(a, "--report")) != nullptr)
		q.report = named_by(q, side_report, a, n, v);
	else if ((v = value_of(a, "--plot")) != nullptr)
		q.plot = named_by(q, side_plot, a, n, v);
	else if ((v = value_of(a, "--plot-cases")) != nullptr) {
		q.plot_cases = a;
		if (!plot_list(v, q.chosen, q.nchosen))
			return refuse(q, a, plot_list_rule);
	} else
		return refuse(q, a, nullptr);
	if (v != nullptr && *v == '\0')
		return refuse(q, a, "names no file");
	return true;
}

/*
 * Standard output carries one stream at most: with the results, the
 * report or the picture there, the trace is off unless --trace names a
 * file.  Of two outputs named "-", the option given later is refused,
 * or the option beside a RESULTS of -.
 */
static void
one_on_stdout(request &q)
{
	const char *out[side_count] = {q.trace_given ? q.trace : nullptr, q.report, q.plot};
	bool results = q.operands == 2 && strcmp(q.operand[1], "-") == 0;
	int last = -1, before = -1;

	for (int i = 0; i < side_count; i++) {
		if (out[i] == nullptr || strcmp(out[i], "-") != 0)
			continue;
		if (last == -1 || q.at[i] > q.at[last]) {
			before = last;
			last = i;
		} else if (before == -1 || q.at[i] > q.at[before])
			before = i;
	}
	if (last != -1 && results)
		refuse(q, q.named[last], "and a RESULTS of - would mix on standard output");
	else if (before != -1) {
		refuse(q, q.named[last], nullptr);
		q.mixes = q.named[before];
	} else if ((results || last != -1) && !q.trace_given)
		q.trace = nullptr;
}

/*
 * Reads the arguments: options anywhere before "--", then at most two
 * operands, neither empty.  Of --help and --version, the first decides,
 * once every argument is taken.
 */
static void
decide(int argc, char *argv[], request &q)
{
	bool options = true;

	for (int i = 1; i < argc; i++) {
		const char *a = argv[i];
		if (options && strcmp(a, "--") == 0)
			options = false;
		else if (options && a[0] == '-' && a[1] != '\0') {
			if (!take_option(q, a, i))
				return;
		} else if (options && help_switch != nullptr && strcmp(a, help_switch) == 0) {
			if (q.act == act_run)
				q.act = act_help;
		} else if (q.operands == 2) {
			refuse(q, a, nullptr);
			return;
		} else if (*a == '\0') {
			refuse(q, a, "names no file");
			return;
		} else
			q.operand[q.operands++] = a;
	}
	if (q.plot_cases != nullptr && q.plot == nullptr)
		refuse(q, q.plot_cases, "needs --plot");
	else
		one_on_stdout(q);
}

/* Prints the help or the version, or refuses an argument. */
static int
answer(const request &q)
{
	char b[quote_max], m[quote_max];
	diag d;

	if (q.act == act_refuse) {
		if (q.mixes != nullptr)
			warnmsg(d, "%s and %s would mix on standard output",
			    quoted(b, q.bad, strlen(q.bad)), quoted(m, q.mixes, strlen(q.mixes)));
		else if (q.why == nullptr)
			warnmsg(d, "unexpected argument %s", quoted(b, q.bad, strlen(q.bad)));
		else
			warnmsg(d, "%s %s", quoted(b, q.bad, strlen(q.bad)), q.why);
		put_usage(stderr);
		return status_usage;
	}
	if (q.act == act_version)
		fputs(version_text, stdout);
	else {
		put_usage(stdout);
		fputs(help_text, stdout);
		if (help_switch != nullptr)
			fprintf(stdout, "  %-18s the same as --help\n", help_switch);
		fputs(help_status, stdout);
		fprintf(stdout, "The manual: %s.\n", manual_ref);
	}
	if (fflush(stdout) == EOF || ferror(stdout)) {
		warn_errno(d, "standard output", errno);
		return status_io_error;
	}
	return status_ok;
}

/*
 * The file that an operand or an option names, and whether it is the
 * standard stream.
 */
static const char *
operand_name(const char *given, const char *dflt, const char *std, bool &is_std)
{
	is_std = given != nullptr && strcmp(given, "-") == 0;
	return is_std ? std : given != nullptr ? given : dflt;
}

/* The run that the arguments ask for. */
static void
run_of(const request &q, run_request &r)
{
	bool in_std;

	r.cases = operand_name(q.operand[0], inputFilename, "standard input", in_std);
	r.cases_held = in_std ? stdin : nullptr;
	r.results = operand_name(q.operand[1], outputFilename, "standard output", r.results_std);
	r.trace = q.trace;
	r.report = operand_name(q.report, nullptr, "standard output", r.report_std);
	r.plot = operand_name(q.plot, nullptr, "standard output", r.plot_std);
	r.plot_cases = q.chosen;
	r.n_plot_cases = q.nchosen;
}

int
main(int argc, char *argv[])
{
	static progress prog;
	request q;
	run_request r;
	batch_files f;
	int status = status_io_error;

	decide(argc, argv, q);
	if (q.act != act_run)
		status = answer(q);
	/* With no standard descriptors held, nothing can be reported. */
	else if (guard_std_descriptors()) {
		catch_stops(&stop_asked);
		run_of(q, r);
		if (is_terminal(2) && !same_terminal(1, 2))
			r.msg.prog = &prog;
		status = run_files(r, f, &stop_asked);
		if (stop_asked) {
			warnmsg(f.msg, "interrupted after case %d",
			    static_cast<int>(f.cases_done));
			signal(stop_asked, SIG_DFL);
			raise(stop_asked);
		}
	}
	return status;
}
