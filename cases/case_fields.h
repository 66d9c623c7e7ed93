/*
 * The fields of the case file: the case count, then each case's type, x
 * and parameter, read and checked, and the messages about them, each at
 * the line of the token that it names.  The count and the type are
 * decimal integers in the 32-bit range; x and the parameter whatever the
 * C library's strtod converts in full.
 */
#ifndef CASE_FIELDS_H
#define CASE_FIELDS_H

#include <stdint.h>

#include "case_look.h"
#include "case_reader.h"
#include "diag.h"
#include "number_text.h"

/* Where the fields come from, and where their messages go. */
struct case_input {
	case_reader &r;
	const diag &msg;
	const char *name;	/* the case file's, for the messages */
};

struct case_fields {
	int32_t type;
	double x, param;
	uint64_t type_line;	/* the line of the type, for its message */
};

/*
 * Read the count, or a case's three fields.  False when one cannot be
 * read, with the status that leaves in status: a message about the case
 * file, a read error reported, or a stop, which is the caller's to
 * report.  A negative count is refused.
 */
bool read_count(const case_input &in, int32_t &count, int &status);
inline bool read_case(const case_input &in, int32_t case_no, case_fields &c, int &status);

/* The message for a case of a type other than 1 or 2; returns its status. */
int type_refused(const case_input &in, int32_t case_no, const case_fields &c);

/* read_case's way for any case that look_case does not take. */
bool read_fields(const case_input &in, int32_t case_no, case_fields &c, int &status);

/*
 * look_tokens, on a path of its own in the plain state for a case whose
 * type and parameter are one or two digits, and whose x and parameter
 * short_real reads: as read_real reads them on its fast path.  False for
 * any other case, with the reader as it was.  No read is made meanwhile:
 * the stop is looked at once.
 */
inline bool look_case(case_reader &r, case_fields &c) __attribute__((always_inline));

inline bool
look_case(case_reader &r, case_fields &c)
{
	lookahead k;
	unsigned small;

	if (*r.stop || !text_plain())
		return false;
	look_start(r, k);
	if (!look_small(k, small))
		return false;
	c.type = static_cast<int32_t>(small);
	c.type_line = k.where;
	if (!look_short_real(k, c.x))
		return false;
	if (look_small(k, small))
		c.param = small;
	else if (!look_short_real(k, c.param))
		return false;
	look_commit(r, k);
	return true;
}

/*
 * The short way, else the fields where they lie, else one at a time.
 * Inline, so that the loop's registers serve the short way: out of line
 * it took 803 instructions a case on the typical batch, against 776.
 */
inline bool read_case(const case_input &in, int32_t case_no, case_fields &c, int &status)
    __attribute__((always_inline));

inline bool
read_case(const case_input &in, int32_t case_no, case_fields &c, int &status)
{
	return look_case(in.r, c) || read_fields(in, case_no, c, status);
}

#endif
