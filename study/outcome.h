/*
 * What one case of a batch gave: the values it read and used, and the
 * sum it wrote.  The report and the plot are made from these.
 */
#ifndef OUTCOME_H
#define OUTCOME_H

#include <stddef.h>
#include <stdint.h>

struct case_outcome {
	int32_t case_no;	/* from 1 */
	int32_t type;		/* as read */
	double x, parameter;	/* as read */
	bool evaluated;		/* type 1 or 2 */
	/*
	 * The terms of the series in result: type 1, 2 plus the converted
	 * term count, or 2 when that is not positive; type 2, n + 2 for the
	 * accepted CosN = cos_N(x, n), 0 for the fixed 0.0 of iteration 1,
	 * and -1 when the search ended with -1.0.  A case not evaluated has
	 * terms 0 and result 0.0, which stand for no sum.
	 */
	int64_t terms;
	double result;
	/*
	 * The texts of x and the parameter as read, each ended by a byte that
	 * cannot continue a decimal, where at hand; else null.  They lie in
	 * the case reader's block, and hold only until its next read: for
	 * the report's row, which is made at once, and not for the picture,
	 * which keeps its outcomes to the end.
	 */
	const char *x_text, *parameter_text;
};

/*
 * Term j of the series, x^2j / (2j)!, divides by a factorial that wraps
 * in 32 bits once 2j > 12: 12! = 479001600 < 2^31 < 14!.  So a sum of 8
 * terms or more holds a wrapped one, and a shorter sum none.
 */
const int64_t first_wrapped_terms = 8;

static inline bool
outcome_wrapped(const case_outcome &c)
{
	return c.terms >= first_wrapped_terms;
}

#endif
