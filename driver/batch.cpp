#include "batch.h"

#include <errno.h>
#include <string.h>

#include "cos_series.h"

/*
 * The type-1 parameter as a term count: truncated toward zero, with NaN
 * and values whose truncation leaves the 32-bit range mapped to -2^31.
 * The range test comes first, so the conversion is always defined.
 */
int32_t
term_count(double p)
{
	if (!(p > -2147483649.0 && p < 2147483648.0))
		return INT32_MIN;
	return static_cast<int32_t>(p);
}

/* One message in the form "cos_series: name: what". */
void
report(FILE *err, const char *name, const char *what)
{
	fprintf(err, "cos_series: %s: %s\n", name, what);
}

static int
io_error(FILE *err, const char *name, int errnum)
{
	report(err, name, strerror(errnum));
	return status_io_error;
}

/*
 * A read that converted nothing: a read error on the stream, the end of
 * the file, or a token that does not convert.  The stream's flags tell
 * which; some C libraries return EOF for a token that fails part way.
 * case_no 0 is the count.
 */
static int
read_failed(const batch_files &f, int32_t case_no,
    const char *field, const char *kind)
{
	char what[96];

	if (ferror(f.in))
		return io_error(f.err, f.inname, errno);
	const char *why = feof(f.in) ? "unexpected end of file" : kind;
	if (case_no == 0)
		snprintf(what, sizeof what, "%s: %s", field, why);
	else
		snprintf(what, sizeof what, "case %d: %s: %s",
		    static_cast<int>(case_no), field, why);
	report(f.err, f.inname, what);
	return status_bad_input;
}

static int
write_failed(const batch_files &f)
{
	int errnum = errno;

	if (ferror(f.out))
		return io_error(f.err, f.outname, errnum);
	return io_error(f.err, "standard output", errnum);
}

static int
worse(int a, int b)
{
	return a > b ? a : b;
}

/*
 * Reads the case count, then each case's type, x and parameter, and
 * writes "Case i: cos(x) = result" for each case evaluated.  A field
 * that cannot be read ends the batch: no line is made up for it.  An
 * unknown type is reported and skipped.  A read or write error ends the
 * batch at once.  Returns the exit status.
 */
int
run_batch(const batch_files &f)
{
	int count = 0, type = 0, status = status_ok;
	double x = 0.0, param = 0.0, result = 0.0;
	char what[96];

	if (fscanf(f.in, "%d", &count) != 1)
		return read_failed(f, 0, "case count", "not an integer");
	if (count < 0) {
		snprintf(what, sizeof what, "case count: %d is negative",
		    count);
		report(f.err, f.inname, what);
		return status_bad_input;
	}
	for (int32_t i = 0; i < count; i++) {
		int32_t case_no = i + 1;
		if (fscanf(f.in, "%d", &type) != 1)
			return worse(status,
			    read_failed(f, case_no, "type", "not an integer"));
		if (fscanf(f.in, "%lf", &x) != 1)
			return worse(status,
			    read_failed(f, case_no, "x", "not a number"));
		if (fscanf(f.in, "%lf", &param) != 1)
			return worse(status, read_failed(f, case_no,
			    "parameter", "not a number"));

		if (type == 1)
			result = cos_N(x, term_count(param));
		else if (type == 2)
			result = cos_delta(x, param, f.trace);
		else {
			snprintf(what, sizeof what,
			    "case %d: type: %d is not 1 or 2", case_no, type);
			report(f.err, f.inname, what);
			status = status_bad_input;
			continue;
		}
		fprintf(f.out, "Case %d: cos(%.3lf) = %.12lf\n", case_no,
		    x, result);
		if (ferror(f.out) || ferror(f.trace))
			return write_failed(f);
	}
	return status;
}
