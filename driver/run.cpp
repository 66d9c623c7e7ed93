#include "run.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"
#include "plot.h"
#include "report.h"
#include "trace.h"

#include "mingw_stdio.h"

/* Why fd may not be used: it is also q's standard output or error; or null. */
static const char *
shared_with_std(const run_request &q, int fd)
{
	if (same_file(fd, q.std_out))
		return "is also standard output";
	if (same_file(fd, fileno(q.msg.err)))
		return "is also standard error";
	return nullptr;
}

/* What a file is refused as when it is one that the run opened before it. */
static const char *const is_earlier[1 + side_count] = {
	"is the result file", "is the trace file", "is the report file",
	"is the plot file",
};

/*
 * The output files of a run, the result file first: the name as given,
 * the descriptor, whether it is standard output, which the run neither
 * opens nor truncates, and whether the run made it.
 */
struct output_set {
	const char *name[1 + side_count];
	const char *is[1 + side_count];	/* what a later one that is it is refused as */
	int fd[1 + side_count];
	bool on_stdout[1 + side_count];
	bool made[1 + side_count];
	int n;
};

/*
 * Closes the outputs of a refused run, and removes each that it made:
 * the run leaves the file system as it found it.
 */
static void
drop_outputs(output_set &o)
{
	for (int i = 0; i < o.n; i++)
		if (o.made[i])
			discard_made(o.fd[i], o.name[i]);
		else if (!o.on_stdout[i])
			close_fd(o.fd[i]);
	o.n = 0;
}

/*
 * Why output i of o, on fd, may not be used: it is the case file in,
 * standard output or error, or an output before it; or null.
 */
static const char *
refusal(const run_request &q, const output_set &o, int i, int fd, int in)
{
	const char *why;

	if (same_file(fd, in))
		return "is the case file";
	if ((why = shared_with_std(q, fd)) != nullptr)
		return why;
	for (int j = 0; j < i; j++)
		if (!o.on_stdout[j] && same_file(fd, o.fd[j]))
			return o.is[j];
	return nullptr;
}

/*
 * Opens output i of o for this run alone, and says why it may not be
 * used, or null.  A file that is held may be held by this run itself
 * (on Windows, whose share mode refuses a second writer), or by
 * standard output or error, which name it better; otherwise nothing
 * tells whose the lock or the share mode is: another run's, a viewer's
 * or a script's.
 */
static const char *
open_output(const run_request &q, output_set &o, int i, int in, bool &failed)
{
	const char *why = nullptr;
	bool busy;
	int fd, k;

	failed = false;
	o.made[i] = false;
	/* Standard output is not the case file: the run refused that first. */
	if (o.on_stdout[i]) {
		o.fd[i] = q.std_out;
		return nullptr;
	}
	if ((fd = open_alone(o.name[i], busy, o.made[i])) == -1) {
		failed = true;
		if (busy) {
			why = "in use by another process";
			if ((k = open_query(o.name[i])) != -1) {
				if (const char *s = refusal(q, o, i, k, in))
					why = s;
				close_fd(k);
			}
		}
		return why;
	}
	o.fd[i] = fd;
	return refusal(q, o, i, fd, in);
}

/*
 * Truncates the regular files of o that have bytes; false with errno set
 * on a failure.  An empty file is left alone: ext4 writes out at close a
 * file truncated to zero and then written (0.3 s for 400 MB).
 */
static bool
truncate_outputs(const output_set &o)
{
	struct stat st;

	for (int i = 0; i < o.n; i++)
		if (!o.on_stdout[i] && (fstat(o.fd[i], &st) != 0 ||
		    (S_ISREG(st.st_mode) && st.st_size != 0 &&
		    truncate_to_zero(o.fd[i]) != 0)))
			return false;
	return true;
}

bool
open_outputs(const run_request &q, int in, const volatile sig_atomic_t *stop,
    int (&fd)[1 + side_count], const char *&bad, const char *&why)
{
	const char *side[side_count] = {q.trace, q.report, q.plot};
	const bool std_side[side_count] = {false, q.report_std, q.plot_std};
	output_set o = output_set();
	unsigned held;
	int e, k[1 + side_count];
	bool ok, failed;

	if (side[side_trace] != nullptr && strcmp(side[side_trace], "-") == 0)
		side[side_trace] = nullptr;
	why = nullptr;
	o.name[0] = bad = q.results;
	o.is[0] = is_earlier[0];
	o.on_stdout[0] = q.results_std;
	k[0] = -1;
	o.n = 1;
	for (int i = 0; i < side_count; i++) {
		fd[1 + i] = -1;
		if (side[i] != nullptr) {
			o.name[o.n] = side[i];
			o.is[o.n] = is_earlier[1 + i];
			o.on_stdout[o.n] = std_side[i];
			k[o.n++] = i;
		}
	}
	for (int i = 0; i < o.n; i++) {
		why = open_output(q, o, i, in, failed);
		if (failed || why != nullptr) {
			e = errno;
			bad = o.name[i];
			o.n = failed ? i : i + 1;
			drop_outputs(o);
			errno = e;
			return false;
		}
	}
	/* A stop that comes now waits until the files are truncated or not. */
	held = hold_stops();
	ok = !*stop && truncate_outputs(o);
	e = errno;
	release_stops(held);
	if (!ok) {
		drop_outputs(o);
		errno = e;
		return false;
	}
	fd[0] = o.fd[0];
	for (int i = 1; i < o.n; i++)
		fd[1 + k[i]] = o.fd[i];
	return true;
}

/* The streams of a run, which are large for a stack. */
static case_reader reader;
static out_file result_file, trace_file, report_file, picture_file;
static plot picture;

/*
 * Sets up the streams of the files opened on fd: the result file and the
 * trace, which follows it; the report, which starts with its header; and
 * the picture.  Messages follow the stream on standard output (the trace
 * in a file too), so that in a combined log each comes after the lines
 * written before it; the picture is written there only at the end.
 */
static void
start_streams(const run_request &q, batch_files &f, const int (&fd)[1 + side_count])
{
	out_init(result_file, fd[0], !q.results_std);
	f.out = &result_file;
	if (fd[1 + side_trace] != -1)
		trace_start(f.trace, trace_file, fd[1 + side_trace], q.trace, true);
	else if (q.trace != nullptr)
		trace_start(f.trace, trace_file, q.std_out, "standard output", false);
	f.msg.follows = f.trace.out != nullptr ? f.trace.out : q.results_std ? f.out : nullptr;
	if (fd[1 + side_report] != -1) {
		out_init(report_file, fd[1 + side_report], !q.report_std);
		f.report = &report_file;
		f.reportname = q.report;
		if (q.report_std)
			f.msg.follows = f.report;
		report_header(report_file);
	}
	if (fd[1 + side_plot] != -1) {
		plot_start(picture, q.plot_cases, q.n_plot_cases);
		f.pic = &picture;
	}
}

/*
 * Writes the picture to fd, which it closes when it is the run's own;
 * returns 0, or -1 with errno set, with a regular file of its own cut
 * back to nothing.
 */
static int
write_picture(const plot &p, int fd, bool own)
{
	out_file &o = picture_file;
	struct stat st;
	int e;

	/* Not cut back to its whole lines: a picture is whole or nothing. */
	out_init(o, fd, false);
	if (plot_write(p, o) != 0 && own && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
		cut_back(fd, 0);
	if ((e = own ? out_close(o) : o.errnum) == 0)
		return 0;
	errno = e;
	return -1;
}

/*
 * Closes the result file and the streams beside it, the picture's on fd
 * among them, and returns the worst status.
 */
static int
end_streams(const run_request &q, batch_files &f, int fd, int status)
{
	if (out_close(*f.out) != 0 && status != status_io_error) {
		warn_errno(f.msg, q.results, f.out->errnum);
		status = status_io_error;
	}
	if (f.msg.follows == f.out)
		f.msg.follows = nullptr;
	if (f.pic != nullptr) {
		if (write_picture(*f.pic, fd, !q.plot_std) != 0) {
			warn_errno(f.msg, q.plot, errno);
			status = status_io_error;
		}
		f.pic = nullptr;
	}
	/* A report that failed in the batch has said so there. */
	if (q.report != nullptr) {
		if (q.report_std)
			out_flush(report_file);
		else
			out_close(report_file);
		if (report_file.errnum != 0) {
			if (f.report != nullptr)
				warn_write(f.msg, q.report, report_file);
			status = status_io_error;
		}
		f.report = nullptr;
	}
	status = trace_end(f.trace, f.msg, status);
	f.msg.follows = nullptr;
	return status;
}

/*
 * Reports that the outputs could not be opened, unless a stop broke the
 * open off; returns the status.
 */
static int
refused_outputs(const batch_files &f, const volatile sig_atomic_t *stop, const char *bad,
    const char *why)
{
	if (why != nullptr)
		warn_name(f.msg, bad, "%s", why);
	else if (!*stop)
		warn_errno(f.msg, bad, errno);
	else
		return status_ok;
	return status_io_error;
}

int
run_files(const run_request &q, batch_files &f, const volatile sig_atomic_t *stop)
{
	const char *why = nullptr, *bad;
	FILE *in = q.cases_held;
	int fd[1 + side_count], status = status_ok;

	f.msg = q.msg;
	f.inname = q.cases;
	f.outname = q.results;
	/* Binary: the reader counts the line ends of the bytes themselves. */
	if (in != nullptr) {
		if (fileno(in) >= 0)
			set_binary(fileno(in));
	} else if ((in = fopen(q.cases, "rb")) == nullptr) {
		if (*stop)
			return status;
		warn_errno(f.msg, q.cases, open_errno(q.cases));
		return status_io_error;
	}
	if ((why = shared_with_std(q, fileno(in))) != nullptr) {
		warn_name(f.msg, q.cases, "%s", why);
		status = status_io_error;
	} else switch (reader_start(reader, in, stop)) {
	case read_fault:
		warn_errno(f.msg, q.cases, reader.errnum);
		status = status_io_error;
		break;
	case read_ok:
		if (*stop)
			break;
		if (open_outputs(q, fileno(in), stop, fd, bad, why)) {
			start_streams(q, f, fd);
			status = run_batch(f, reader);
		} else
			status = refused_outputs(f, stop, bad, why);
		break;
	default:
		break;
	}
	if (in != q.cases_held && fclose(in) == EOF && status != status_io_error) {
		warn_errno(f.msg, q.cases, errno);
		status = status_io_error;
	}
	if (f.out != nullptr)
		status = end_streams(q, f, fd[1 + side_plot], status);
	return status;
}
