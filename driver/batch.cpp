#include "batch.h"

#include <string.h>

#include "case_fields.h"
#include "cos_series.h"
#include "number_text.h"
#include "printf_like.h"
#include "report.h"

#include "mingw_stdio.h"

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

const char *inputFilename = "cos_input.dat";
const char *outputFilename = "cos_output.dat";

static int
worse(int a, int b)
{
	return a > b ? a : b;
}

/*
 * Ends the batch: erases its progress and writes out the result lines.
 * A write error is reported with the last case whose line the file holds
 * whole, where the file was cut back to whole lines.
 */
static int
flush_results(batch_files &f, int status)
{
	out_file &o = *f.out;

	progress_end(f.msg);
	if (out_flush(o))
		return status;
	warn_write(f.msg, f.outname, o);
	return status_io_error;
}

/*
 * The line "Case i: cos(x) = result", put whole on the result file.  Its
 * format is made ready before main: a static within the function would
 * take the C++ runtime's guard, and its library, for each call.
 */
static const line_format result_line =
    LINE_FORMAT("Case %d: cos(%.3lf) = %.12lf\n");

static void
put_result_line(out_file &o, line_head &head, int32_t case_no, double x, double result)
{
	char *p = out_room(o);
	int n = put_line(p, out_line_max, head, static_cast<int>(case_no), x, result);

	out_commit(o, n, case_no);
}

/*
 * The progress, when an update is due, where the batch may wait: before
 * each read of the case file, which comes at least every 64 KiB of it,
 * and each write of the result file.  So the clock costs nothing a case,
 * and a batch whose input is slow shows its progress too.
 */
static void
show_while_waiting(const void *files)
{
	const batch_files &f = *static_cast<const batch_files *>(files);

	progress_show(f.msg, f.cases_done);
}

/*
 * The report's first write error, told as it comes: after the trace of
 * the cases before, which the message follows, and before the trace of
 * the later ones.  The batch goes on without the report.
 */
static void
report_failed(batch_files &f)
{
	warn_write(f.msg, f.reportname, *f.report);
	f.report = nullptr;
}

/*
 * Hands what case c gave to the report and the picture: a type-1 case
 * has 2 terms and its converted count more, a type-2 case those of its
 * search.  Out of line, off the batch's own way.
 */
static NOINLINE void
study_case(batch_files &f, int32_t case_no, const case_fields &c, int terms,
    double result)
{
	case_outcome oc;
	int32_t n = term_count(c.param);

	oc.case_no = case_no;
	oc.type = c.type;
	oc.x = c.x;
	oc.parameter = c.param;
	oc.x_text = c.x_text;
	oc.parameter_text = c.param_text;
	oc.evaluated = c.type == 1 || c.type == 2;
	oc.terms = c.type == 1 ? 2 + int64_t{n > 0 ? n : 0} : terms;
	oc.result = result;
	if (f.report != nullptr) {
		report_case(*f.report, oc);
		if (f.report->errnum != 0)
			report_failed(f);
	}
	if (f.pic != nullptr)
		plot_case(*f.pic, oc);
}

/*
 * Reads the case count, then each case's type, x and parameter, and
 * writes "Case i: cos(x) = result" for each case evaluated.  A field
 * that cannot be read ends the batch: no line is made up for it.  An
 * unknown type is reported and skipped.  A write error on the result
 * file ends the batch at once; one on the trace only stops the trace.
 * A stop ends it after the case in progress.  The result lines are
 * written out before it returns the exit status.  The trace follows the
 * result file: a case's trace is written only once its result line is,
 * so that after a write error the trace holds the cases that the result
 * file holds, and no more.
 */
int
run_batch(batch_files &f, case_reader &r)
{
	const case_input in{r, f.msg, f.inname};
	int32_t count;
	int status = status_ok;
	bool study = f.report != nullptr || f.pic != nullptr;
	line_head head = line_head_of(result_line);

	text_begin_batch();
	if (!read_count(in, count, status))
		return status;
	out_blocks(*f.out);
	trace_follow(f.trace, *f.out);
	progress_start(f.msg, count);
	if (f.msg.prog != nullptr) {
		r.before_wait = f.out->before_wait = show_while_waiting;
		r.wait_arg = f.out->wait_arg = &f;
	}
	for (int32_t i = 0; i < count && !*r.stop && f.out->errnum == 0; i++) {
		int32_t case_no = i + 1;
		case_fields c;
		double result;
		int st, terms;

		if (!read_case(in, case_no, c, st))
			return flush_results(f, worse(status, st));
		if (c.type == 1)
			result = cos_N(c.x, term_count(c.param));
		else if (c.type == 2) {
			result = traced_search(f.trace, case_no, c.x, c.param,
			    study ? &terms : nullptr);
		} else {
			status = type_refused(in, case_no, c);
			f.cases_done = case_no;
			if (study)
				study_case(f, case_no, c, 0, 0.0);
			continue;
		}
		put_result_line(*f.out, head, case_no, c.x, result);
		if (c.type == 2)
			trace_shown(f.trace);
		if (f.out->errnum != 0)
			return flush_results(f, status);
		if (study)
			study_case(f, case_no, c, c.type == 2 ? terms : 0, result);
		f.cases_done = case_no;
	}
	return flush_results(f, status);
}
