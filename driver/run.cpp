#include "run.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"
#include "report.h"

#include "mingw_stdio.h"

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

/* What a file is refused as when it is one that the run opened before it. */
static const char *const is_earlier[1 + side_count] = {
	"is the result file", "is the trace file", "is the report file",
	"is the plot file",
};

/*
 * The output files of a run, the result file first: the name as given,
 * the descriptor, and whether it is standard output, which the run
 * neither opens nor truncates.
 */
struct output_set {
	const char *name[1 + side_count];
	const char *is[1 + side_count];	/* what a later one that is it is refused as */
	int fd[1 + side_count];
	bool on_stdout[1 + side_count];
	int n;
};

static void
close_outputs(output_set &o)
{
	for (int i = 0; i < o.n; i++)
		if (!o.on_stdout[i])
			close_fd(o.fd[i]);
	o.n = 0;
}

/*
 * Why output i of o, on fd, may not be used: it is the case file in,
 * standard output or error, or an output before it; or null.
 */
static const char *
refusal(const output_set &o, int i, int fd, int in)
{
	const char *why;

	if (same_file(fd, in))
		return "is the case file";
	if ((why = shared_with_std(fd)) != nullptr)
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
open_output(output_set &o, int i, int in, bool &failed)
{
	const char *why = nullptr;
	bool busy;
	int fd, q;

	failed = false;
	if (o.on_stdout[i]) {
		o.fd[i] = 1;
		return same_file(1, in) ? "is the case file" : nullptr;
	}
	if ((fd = open_alone(o.name[i], busy)) == -1) {
		failed = true;
		if (busy) {
			why = "in use by another process";
			if ((q = open_query(o.name[i])) != -1) {
				if (const char *s = refusal(o, i, q, in))
					why = s;
				close_fd(q);
			}
		}
		return why;
	}
	o.fd[i] = fd;
	return refusal(o, i, fd, in);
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

int
open_outputs(const batch_files &f, int in, run_streams &s,
    const volatile sig_atomic_t *stop, const char *&bad, const char *&why)
{
	output_set o;
	unsigned held;
	int e, k[1 + side_count];
	bool ok, failed;

	why = nullptr;
	o.name[0] = bad = f.outname;
	o.is[0] = is_earlier[0];
	o.on_stdout[0] = f.out_std;
	k[0] = -1;
	o.n = 1;
	for (int i = 0; i < side_count; i++)
		if (s.side[i].name != nullptr) {
			o.name[o.n] = s.side[i].name;
			o.is[o.n] = is_earlier[1 + i];
			o.on_stdout[o.n] = false;
			k[o.n++] = i;
		}
	for (int i = 0; i < o.n; i++) {
		why = open_output(o, i, in, failed);
		if (failed || why != nullptr) {
			e = errno;
			bad = o.name[i];
			o.n = failed ? i : i + 1;
			close_outputs(o);
			errno = e;
			return -1;
		}
	}
	/* A stop that comes now waits until the files are truncated or not. */
	held = hold_stops();
	ok = !*stop && truncate_outputs(o);
	e = errno;
	release_stops(held);
	if (!ok) {
		close_outputs(o);
		errno = e;
		return -1;
	}
	for (int i = 1; i < o.n; i++)
		s.side[k[i]].fd = o.fd[i];
	return o.fd[0];
}

int
open_result(const batch_files &f, int in, const volatile sig_atomic_t *stop,
    const char *&why)
{
	run_streams s = {nullptr, nullptr, nullptr, nullptr,
	    {{nullptr, -1}, {nullptr, -1}, {nullptr, -1}}};
	const char *bad;

	return open_outputs(f, in, s, stop, bad, why);
}

/*
 * Sets up the streams of the files opened beside the result file: the
 * trace follows the result file wherever it goes, and the report starts
 * with its header.  Messages write out the stream on standard output
 * first, so that in a combined log they follow what it wrote before.
 */
static void
start_streams(batch_files &f, run_streams &s)
{
	side_file &t = s.side[side_trace], &rp = s.side[side_report];

	if (t.name != nullptr) {
		out_init(*s.trace, t.fd, true);
		f.trace = f.msg.trace = s.trace;
		f.trace_each = is_terminal(t.fd);
	}
	if (f.out_std && f.trace == nullptr)
		f.msg.trace = s.result;
	if (rp.name != nullptr) {
		out_init(*s.report, rp.fd, true);
		f.report = s.report;
		report_header(*f.report);
	}
	if (s.side[side_plot].name != nullptr)
		f.pic = s.pic;
}

/*
 * Writes the picture to fd, which it closes; returns 0, or -1 with errno
 * set, with a regular file cut back to nothing.
 */
static int
write_picture(const plot &p, int fd)
{
	static out_file o;	/* its buffer is large for a stack */
	struct stat st;
	int e;

	/* Not cut back to its whole lines: a picture is whole or nothing. */
	out_init(o, fd, false);
	if (plot_write(p, o) != 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
		cut_back(fd, 0);
	if ((e = out_close(o)) == 0)
		return 0;
	errno = e;
	return -1;
}

/* Closes the streams beside the result file; returns the status. */
static int
end_streams(batch_files &f, run_streams &s, int status)
{
	side_file &t = s.side[side_trace], &rp = s.side[side_report],
	    &pp = s.side[side_plot];

	if (f.pic != nullptr) {
		if (write_picture(*f.pic, pp.fd) != 0) {
			warn_errno(f.msg, pp.name, errno);
			status = status_io_error;
		}
		f.pic = nullptr;
	}
	if (f.report != nullptr) {
		out_close(*f.report);
		if (f.report->errnum != 0) {
			warn_write(f.msg, rp.name, *f.report);
			status = status_io_error;
		}
		f.report = nullptr;
	}
	if (f.trace != nullptr && t.name != nullptr) {
		out_close(*f.trace);
		if (f.trace->errnum != 0) {
			warn_write(f.msg, t.name, *f.trace);
			status = status_io_error;
		}
		f.trace = f.msg.trace = nullptr;
	}
	return status;
}

int
run_files(batch_files &f, run_streams &s, const volatile sig_atomic_t *stop)
{
	static case_reader r;	/* its buffers are large for a stack */
	const char *why = nullptr, *bad;
	FILE *in;
	int fd, status = status_io_error;

	/* Binary: the reader counts the line ends of the bytes themselves. */
	if (f.in_std) {
		in = stdin;
		set_binary(0);
	} else if ((in = fopen(f.inname, "rb")) == nullptr) {
		if (!*stop)
			warn_errno(f.msg, f.inname, open_errno(f.inname));
		return status;
	}
	if ((why = shared_with_std(fileno(in))) != nullptr)
		warnmsg(f.msg, "%s: %s", f.inname, why);
	else switch (reader_start(r, in, stop)) {
	case read_fault:
		warn_errno(f.msg, f.inname, r.errnum);
		break;
	case read_ok:
		if (*stop)
			break;
		if ((fd = open_outputs(f, fileno(in), s, stop, bad, why)) != -1) {
			out_init(*s.result, fd, !f.out_std);
			f.out = s.result;
			start_streams(f, s);
			status = run_batch(f, r);
		} else if (why != nullptr)
			warnmsg(f.msg, "%s: %s", bad, why);
		else if (!*stop)
			warn_errno(f.msg, bad, errno);
		break;
	default:
		break;
	}
	if (!f.in_std && fclose(in) == EOF && status != status_io_error) {
		warn_errno(f.msg, f.inname, errno);
		status = status_io_error;
	}
	if (f.out != nullptr && out_close(*s.result) != 0 &&
	    status != status_io_error) {
		warn_errno(f.msg, f.outname, s.result->errnum);
		status = status_io_error;
	}
	if (f.msg.trace == s.result)
		f.msg.trace = nullptr;
	if (f.out != nullptr)
		status = end_streams(f, s, status);
	return status;
}
