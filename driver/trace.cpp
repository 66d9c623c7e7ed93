#include "trace.h"

#include "platform.h"

void
trace_start(trace_stream &t, out_file &o, int fd, const char *name, bool own)
{
	out_init(o, fd, own);
	t.out = &o;
	t.name = name;
	t.own = own;
	t.each = is_terminal(fd);
}

void
trace_follow(trace_stream &t, out_file &results)
{
	if (t.out != nullptr)
		out_follow(*t.out, results);
}

void
case_trace_more(trace_sink &s)
{
	case_trace &t = *static_cast<case_trace *>(s.ctx);

	out_commit_text(*t.o, s.p, s.bad, t.case_no);
	case_trace_room(t);
}

int
trace_end(trace_stream &t, const diag &d, int status)
{
	out_file *o = t.out;

	if (o == nullptr)
		return status;
	if (t.own)
		out_close(*o);
	else
		out_flush(*o);
	if (o->errnum == 0)
		return status;
	warn_write(d, t.name, *o);
	return status_io_error;
}
