#include "batch.h"

#include <cerrno>
#include <cstring>

#include "cos_series.h"

/*
 * The type-1 parameter as a term count: truncated toward zero, with NaN
 * and values whose truncation leaves the 32-bit range mapped to -2^31.
 * The range test comes first, so the conversion is always defined.
 */
std::int32_t
term_count(double p)
{
	if (!(p > -2147483649.0 && p < 2147483648.0))
		return INT32_MIN;
	return static_cast<std::int32_t>(p);
}

/* One message in the form "cos_series: name: what". */
void
report(std::FILE *err, const char *name, const char *what)
{
	std::fprintf(err, "cos_series: %s: %s\n", name, what);
}

static int
io_error(std::FILE *err, const char *name, int errnum)
{
	report(err, name, std::strerror(errnum));
	return status_io_error;
}

/*
 * A read that converted nothing: a read error on the stream, the end of
 * the file, or a token that does not convert.  case_no 0 is the count.
 */
static int
read_failed(const batch_files &f, int r, std::int32_t case_no,
    const char *field, const char *kind)
{
	char what[96];

	if (std::ferror(f.in))
		return io_error(f.err, f.inname, errno);
	const char *why = r == EOF ? "unexpected end of file" : kind;
	if (case_no == 0)
		std::snprintf(what, sizeof what, "%s: %s", field, why);
	else
		std::snprintf(what, sizeof what, "case %d: %s: %s",
		    static_cast<int>(case_no), field, why);
	report(f.err, f.inname, what);
	return status_bad_input;
}

static int
write_failed(const batch_files &f)
{
	int errnum = errno;

	if (std::ferror(f.out))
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
	int count = 0, type = 0, r, status = status_ok;
	double x = 0.0, param = 0.0, result = 0.0;
	char what[96];

	if ((r = std::fscanf(f.in, "%d", &count)) != 1)
		return read_failed(f, r, 0, "case count", "not an integer");
	if (count < 0) {
		std::snprintf(what, sizeof what, "case count: %d is negative",
		    count);
		report(f.err, f.inname, what);
		return status_bad_input;
	}
	for (std::int32_t i = 0; i < count; i++) {
		std::int32_t case_no = i + 1;
		if ((r = std::fscanf(f.in, "%d", &type)) != 1)
			return worse(status,
			    read_failed(f, r, case_no, "type", "not an integer"));
		if ((r = std::fscanf(f.in, "%lf", &x)) != 1)
			return worse(status,
			    read_failed(f, r, case_no, "x", "not a number"));
		if ((r = std::fscanf(f.in, "%lf", &param)) != 1)
			return worse(status, read_failed(f, r, case_no,
			    "parameter", "not a number"));

		if (type == 1)
			result = cos_N(x, term_count(param));
		else if (type == 2)
			result = cos_delta(x, param, f.trace);
		else {
			std::snprintf(what, sizeof what,
			    "case %d: type: %d is not 1 or 2", case_no, type);
			report(f.err, f.inname, what);
			status = status_bad_input;
			continue;
		}
		std::fprintf(f.out, "Case %d: cos(%.3lf) = %.12lf\n", case_no,
		    x, result);
		if (std::ferror(f.out) || std::ferror(f.trace))
			return write_failed(f);
	}
	return status;
}
