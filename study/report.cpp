#include "report.h"

#include <string.h>

#include "cr_cos.h"
#include "number_text.h"

#include "mingw_stdio.h"

/*
 * The line end: CR LF, as RFC 4180 has it.  On Windows the stream adds
 * the CR before each '\n' itself.
 */
static const char *const row_end = crlf_lines ? "\n" : "\r\n";

static char *
put_chars(char *p, const char *s)
{
	size_t n = strlen(s);

	memcpy(p, s, n);
	return p + n;
}

/* ",v", v in its fewest round-trip digits. */
static char *
put_real(char *p, double v)
{
	*p++ = ',';
	return p + put_round_trip(p, v);
}

int
report_row(char *buf, const case_outcome &c)
{
	char *p = buf;

	p = put_int(p, c.case_no);
	*p++ = ',';
	p = put_int(p, c.type);
	p = put_real(p, c.x);
	p = put_real(p, c.parameter);
	if (!c.evaluated)
		p = put_chars(p, ",,,,,");
	else {
		double cs = cr_cos(c.x);
		*p++ = ',';
		if (c.terms >= 0)
			p = put_decimal(p, static_cast<uint64_t>(c.terms));
		p = put_real(p, c.result);
		p = put_real(p, cs);
		p = put_real(p, c.result - cs);
		p = put_chars(p, outcome_wrapped(c) ? ",yes" : ",no");
	}
	p = put_chars(p, row_end);
	*p = '\0';
	return static_cast<int>(p - buf);
}

void
report_header(out_file &o)
{
	char *p = out_room(o);
	char *e = put_chars(p, "case,type,x,parameter,terms,result,cos,error,wrapped");

	e = put_chars(e, row_end);
	out_commit(o, static_cast<int>(e - p), 0);
}

void
report_case(out_file &o, const case_outcome &c)
{
	out_commit(o, report_row(out_room(o), c), c.case_no);
}
