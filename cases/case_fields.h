/*
 * The fields of the case file: the case count, then each case's type, x
 * and parameter, read and checked, and the messages about them, each at
 * the line of the token that it names.  What each field accepts is the
 * rule of field_rule.h.
 */
#ifndef CASE_FIELDS_H
#define CASE_FIELDS_H

#include <stdint.h>

#include "case_look.h"
#include "case_reader.h"
#include "diag.h"
#include "number_text.h"
#include "read_real.h"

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
	/*
	 * The tokens that x and the parameter were read from, each ended by a
	 * space, where the short way took them: they lie in the reader's block
	 * until its next read.  Null elsewhere.
	 */
	const char *x_text, *param_text;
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

/*
 * The three fields one at a time, by the rule of field_rule.h: read_case's
 * way for any case that look_case does not take.
 */
bool read_fields(const case_input &in, int32_t case_no, case_fields &c, int &status);

/*
 * The case at r.pos when it has the common shape of the batches: a digit
 * of type and a space; an x of scan_point's shape and a space; a
 * parameter of one or two digits, of scan_point's shape, of that shape
 * with "e-" and two digits after it, or a word of scan_special; and a
 * space.  Taken as look_case takes it, with the same fields and the
 * reader moved the same way, else false, with the reader as it was.
 * Why look_case takes it so:
 *   - No white space comes before a token, so look_skip passes no byte;
 *     the type's and x's spaces are ' ', so every token lies on r.line,
 *     and only the last space may end a line, as look_take counts it.
 *   - A type, or a parameter, of one or two digits and a space is
 *     look_small's, read by the same small_at.
 *   - An x, or a parameter that small_at does not take, is short_real's
 *     (look_small refuses what is not digits and a space).  short_real
 *     scans it as scan_point does (read_real.h), to the same end.  Ended
 *     by a space, its value is decimal_fraction(d).  Ended by "e-" and
 *     digits a and b, scan_exponent reads -(10 a + b), and short_real
 *     gives decimal_exact(w, k + 1, -(10 a + b) - k, neg) for its k
 *     decimals: with k + 1 <= 8 digits and w < 10^8 < 2^53, that is w
 *     divided by 10^e, e = 10 a + b + k, when e <= 22 (0 when w is 0,
 *     which 0 / 10^e is too), and so decimal_fraction(d, e), rounded
 *     once as strtod rounds; past 22 it is left to look_case.
 *   - A word has no digit or sign: short_real scans no digit and reads
 *     the word at p by scan_special, with nothing to negate.
 * Its own gain, against look_case's way for every case (callgrind,
 * 200000 cases of the typical, trace and long benchmark batches):
 * 684 -> 612, 1,462 -> 1,407 and 2,066 -> 2,006 instructions a case.
 * The exponent's two digits are read before its "e-" is looked at
 * (they lie at most 3 bytes past the NUL that ends the bytes read, in
 * the block's pad): 609.6 -> 608.5 on the typical batch.  The fields go
 * into c only once the last byte is read, which a store into c, for all
 * the compiler knows, could change: 608.5 -> 607.2, 1,405.9 -> 1,405.4
 * and 2,005.6 -> 2,007.1.
 */
inline bool look_common(case_reader &r, case_fields &c) __attribute__((always_inline));

inline bool
look_common(case_reader &r, case_fields &c)
{
	char *b = r.buf + r.pos, *p = b + 2, *q;
	const char *s;
	double x, param;
	unsigned t = static_cast<unsigned char>(b[0]) - unsigned{'0'}, small;
	decimal_scan d;
	size_t e;

	if (t >= 10 || b[1] != ' ')
		return false;
	s = scan_point(p, d);
	if (s == nullptr || *s != ' ')
		return false;
	x = decimal_fraction(d);
	q = const_cast<char *>(s) + 1;
	if ((s = small_at(q, small)) != nullptr)
		param = small;
	else if ((s = scan_point(q, d)) != nullptr) {
		unsigned ea = static_cast<unsigned char>(s[2]) - unsigned{'0'};
		unsigned eb = static_cast<unsigned char>(s[3]) - unsigned{'0'};
		if (s[0] == 'e' && s[1] == '-' && ea < 10 && eb < 10) {
			e = 10 * ea + eb + d.frac;
			s += 4;
			if (e > 22)
				return false;
			param = decimal_fraction(d, e);
		} else
			param = decimal_fraction(d);
	} else if ((s = scan_special(q, &param)) == nullptr)
		return false;
	int end = static_cast<unsigned char>(*s);
	if (!case_space(end))
		return false;
	c.type = static_cast<int32_t>(t);
	c.x = x;
	c.param = param;
	c.type_line = r.line;
	c.x_text = p;
	c.param_text = q;
	r.where = r.line;
	r.line += case_newline(end);
	r.last = end;
	r.pos = static_cast<size_t>(s + 1 - r.buf);
	return true;
}

/*
 * A case whose type is one or two digits, whose x short_real reads, and
 * whose parameter is either, each token ended by a space in the bytes
 * read: taken in the plain state, on a way of its own, and the reader
 * moved past it.  False for any other case, with the reader as it was.
 * No read is made meanwhile: the stop is looked at once.
 *
 * It takes only what the rule takes, with the rule's value, so that
 * where a case lies (whole in a block, or cut by its end) changes
 * nothing:
 *   - Each token it takes ends at a space, and the bytes read end in a
 *     NUL, which is none; so a token is taken only whole, and look_case
 *     takes a case only when all three lie whole: otherwise read_fields
 *     reads all three, from where the case starts.
 *   - One or two digits, then the space, are a plain decimal with no
 *     sign or point and a value below 100 <= 2^31 - 1: field_int's
 *     int_ok, with that value.  As a parameter they are also read_real's
 *     value on its fast path (w / 10^0, exact), which is field_real's.
 *   - short_real gives only what read_real gives on its fast path, and
 *     the token must end where short_real stops (read_real.h): so x and
 *     a parameter that it takes are field_real's, with its value.  Its
 *     words, "inf", "infinity" and "nan" in lower case after an optional
 *     sign, are no plain decimal, so field_real reads them with
 *     read_real, whose fast path reads them by the same scan_special and
 *     negates them for '-' alike, a NaN's sign bit included.  Such a
 *     token ends at a space just after the word, where strtod stops
 *     too: a space goes on neither from "inf" to "infinity" nor from
 *     "nan" to "nan(...)".  "infx", "infINITY", "nanx" and "nan(1)" go
 *     on past the word and are the rule's.
 * Its own gain, against read_fields alone, on the typical, trace and
 * long benchmark batches (200000 cases each, callgrind): 1,418 -> 855
 * instructions a case, 3,217 -> 2,667 and 3,317 -> 2,750.
 */
inline bool look_case(case_reader &r, case_fields &c) __attribute__((always_inline));

inline bool
look_case(case_reader &r, case_fields &c)
{
	lookahead k;
	unsigned small;

	if (*r.stop || !text_plain())
		return false;
	if (look_common(r, c))
		return true;
	look_start(r, k);
	if (!look_small(k, small))
		return false;
	c.type = static_cast<int32_t>(small);
	c.type_line = k.where;
	if (!look_short_real(k, c.x))
		return false;
	c.x_text = k.tok;
	if (look_small(k, small))
		c.param = small;
	else if (!look_short_real(k, c.param))
		return false;
	c.param_text = k.tok;
	look_commit(r, k);
	return true;
}

/*
 * The short way, else the fields one at a time.  Inline, so that the
 * loop's registers serve the short way: out of line it took 803
 * instructions a case on the typical batch, against 776.
 */
inline bool read_case(const case_input &in, int32_t case_no, case_fields &c, int &status)
    __attribute__((always_inline));

inline bool
read_case(const case_input &in, int32_t case_no, case_fields &c, int &status)
{
	return look_case(in.r, c) || read_fields(in, case_no, c, status);
}

#endif
