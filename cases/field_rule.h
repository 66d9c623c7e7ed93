/*
 * What a field of the case file accepts: the one rule, which the fields
 * read one at a time call, and from which the short way of a whole case
 * derives, with its proof beside it (look_case, case_fields.h).  The
 * count and the type are decimal integers in the 32-bit range: an
 * optional sign, then digits, with no point.  x and the parameter are
 * whatever read_real reads in full: the C library's strtod, through the
 * text layer's exact fast path where it serves.
 */
#ifndef FIELD_RULE_H
#define FIELD_RULE_H

#include <stddef.h>
#include <stdint.h>

#include "number_text.h"

/*
 * A token, tok[0..len) with tok[len] = '\0', and its scan as a plain
 * decimal: plain says whether d is the whole token, with a digit.
 */
struct field_token {
	const char *tok;
	size_t len;
	decimal_scan d;
	bool plain;
};

inline void
field_scan(field_token &t, const char *tok, size_t len)
{
	t.tok = tok;
	t.len = len;
	t.plain = scan_decimal(tok, t.d) == tok + len && t.d.digits > 0;
}

/* What field_int makes of a token. */
enum int_verdict { int_ok, int_not, int_range };

/*
 * A decimal integer in the 32-bit range.  Leading zeros aside, more than
 * 10 digits are out of range, and 10 or fewer are w exactly.
 */
inline int_verdict
field_int(const field_token &t, int32_t &v)
{
	uint64_t lim = t.d.neg ? uint64_t{1} << 31 : INT32_MAX;

	if (!t.plain || t.d.point)
		return int_not;
	if ((t.d.digits > 10 && decimal_sig(t.tok, t.d) > 10) || t.d.w > lim)
		return int_range;
	v = static_cast<int32_t>(t.d.neg ? -static_cast<int64_t>(t.d.w) : static_cast<int64_t>(t.d.w));
	return int_ok;
}

/*
 * A real number: the whole token as read_real reads it; a plain decimal
 * from its scan where that is read_real's value (read_decimal).
 */
inline bool
field_real(const field_token &t, double &v)
{
	return t.plain ? read_decimal(t.tok, t.len, t.d, &v) : read_real(t.tok, t.len, &v);
}

#endif
