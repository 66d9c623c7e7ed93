/*
 * The trace of a run's searches, from its start to its end: a stream on
 * standard output or in a file that the run opened, or none.  It follows
 * the result file, so that it never holds the lines of a search whose
 * result line the file does not; on a terminal each search is written
 * out as it ends.  Once a write to it fails it stops, and the batch goes
 * on without it; its first error is reported once, at its end.
 */
#ifndef TRACE_H
#define TRACE_H

#include <stdint.h>

#include "cos_series.h"
#include "diag.h"
#include "output.h"

struct trace_stream {
	out_file *out = nullptr;	/* the trace's stream, or null: no trace */
	const char *name = nullptr;	/* its file, or "standard output", for messages */
	bool own = false;		/* a file of the run's own, which it closes */
	bool each = false;		/* on a terminal: each search written as it ends */
};

/*
 * Starts the trace on fd, in o: a file the run opened when own, else
 * standard output, which it neither cuts back nor closes.
 */
void trace_start(trace_stream &t, out_file &o, int fd, const char *name, bool own);

/* From now on the trace is written only after the results, and as far as they are. */
void trace_follow(trace_stream &t, out_file &results);

/*
 * A search's room in the trace: lines of one record for each time the
 * search asks for room, tagged with the case's number.  Where the
 * stream adds a CR to each line the room is an iteration's lines, so
 * that it has a byte for the CR of each.
 */
struct case_trace {
	trace_sink sink;
	out_file *o;
	int32_t case_no;
};

inline void
case_trace_room(case_trace &t)
{
	out_file &o = *t.o;

	t.sink.p = out_room(o, trace_lines);
	t.sink.end = o.crlf ? t.sink.p + trace_room : o.buf + o.size;
}

/* The sink's call for more room: the lines so far are a record. */
void case_trace_more(trace_sink &s);

/* cos_delta, or cos_delta_terms where terms is not null, traced on sink. */
inline double
search_of(double x, double delta, trace_sink *sink, int *terms)
{
	return terms == nullptr ? cos_delta(x, delta, sink) : cos_delta_terms(x, delta, sink, terms);
}

/*
 * cos_delta(x, delta) of case case_no, its lines in the trace, as one
 * record tagged case_no for each room it asks for; with terms not null,
 * cos_delta_terms.  Not traced once the trace has failed, or with none.
 * Inline, in the batch's loop: out of line it took 865 instructions a
 * case on the typical benchmark batch, against 845.
 */
inline double
traced_search(trace_stream &t, int32_t case_no, double x, double delta, int *terms)
{
	out_file *o = t.out;

	if (o == nullptr || o->errnum != 0)
		return search_of(x, delta, nullptr, terms);
	case_trace ct{trace_sink{nullptr, nullptr, false, case_trace_more, nullptr}, o, case_no};
	ct.sink.ctx = &ct;
	case_trace_room(ct);
	double c = search_of(x, delta, &ct.sink, terms);
	out_commit_to(*o, ct.sink.p, ct.sink.bad, case_no);
	return c;
}

/* After a search's result line: on a terminal, the search is written out. */
inline void
trace_shown(trace_stream &t)
{
	if (t.each && t.out != nullptr)
		out_flush(*t.out);
}

/*
 * Ends the trace: written out, and closed when it is the run's own; t
 * keeps it, for its error.  Reports its first write error, and returns
 * the worse of that and status.
 */
int trace_end(trace_stream &t, const diag &d, int status);

#endif
