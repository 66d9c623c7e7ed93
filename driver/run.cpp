#include "run.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"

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

/*
 * Opens the result file for this run alone.  A file that another holds
 * may be held by standard output or error, which names it better.
 * Otherwise nothing tells whose the lock or the share mode is: another
 * run's, a viewer's or a script's.
 */
static int
open_alone_checked(const char *name, const char *&why)
{
	bool busy;
	int fd = open_alone(name, busy), q;

	if (fd == -1 && busy) {
		why = "in use by another process";
		if ((q = open_query(name)) != -1) {
			if (const char *s = shared_with_std(q))
				why = s;
			close_fd(q);
		}
	}
	return fd;
}

int
open_result(const batch_files &f, int in, const volatile sig_atomic_t *stop,
    const char *&why)
{
	struct stat st;
	unsigned held;
	int fd, e;
	bool ok;

	why = nullptr;
	if ((fd = open_alone_checked(f.outname, why)) == -1)
		return fd;
	why = same_file(fd, in) ? "is the case file" : shared_with_std(fd);
	/*
	 * A stop that comes now waits until the file is truncated or not.
	 * Only a file with bytes is truncated: ext4 writes out at close a
	 * file truncated to zero and then written (0.3 s for 400 MB).
	 */
	held = hold_stops();
	ok = why == nullptr && !*stop && fstat(fd, &st) == 0 &&
	    (!S_ISREG(st.st_mode) || st.st_size == 0 || truncate_to_zero(fd) == 0);
	e = errno;
	release_stops(held);
	if (ok)
		return fd;
	close_fd(fd);
	errno = e;
	return -1;
}

int
run_files(batch_files &f, out_file &result, const volatile sig_atomic_t *stop)
{
	static case_reader r;	/* its buffers are large for a stack */
	const char *why = nullptr;
	FILE *in;
	int fd, status = status_io_error;

	/* Binary: the reader counts the line ends of the bytes themselves. */
	if ((in = fopen(f.inname, "rb")) == nullptr) {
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
		if ((fd = open_result(f, fileno(in), stop, why)) != -1) {
			out_init(result, fd, true);
			f.out = &result;
			status = run_batch(f, r);
		} else if (why != nullptr)
			warnmsg(f.msg, "%s: %s", f.outname, why);
		else if (!*stop)
			warn_errno(f.msg, f.outname, errno);
		break;
	default:
		break;
	}
	if (fclose(in) == EOF && status != status_io_error) {
		warn_errno(f.msg, f.inname, errno);
		status = status_io_error;
	}
	if (f.out != nullptr && out_close(result) != 0 &&
	    status != status_io_error) {
		warn_errno(f.msg, f.outname, result.errnum);
		status = status_io_error;
	}
	return status;
}
