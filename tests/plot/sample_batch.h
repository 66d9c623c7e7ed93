// A fixed batch of twelve cases for the picture, each outcome what the
// batch gives for its case: sums before, across and past the wrapping of
// the factorials, errors of exactly 0 (x = 0), infinite (a term of
// degree 34) and NaN (0/0, and a sum past 18 terms), a search's fixed
// 0.0 and its -1.0, and case 5 of an unknown type, not evaluated.
#ifndef SAMPLE_BATCH_H
#define SAMPLE_BATCH_H

#include <stdint.h>

#include "cos_series.h"
#include "outcome.h"

static inline case_outcome
sample_sum(int32_t no, double x, int32_t n)
{
	case_outcome c = {no, 1, x, static_cast<double>(n), true, 2 + (n > 0 ? n : 0), cos_N(x, n), nullptr, nullptr};
	return c;
}

static inline case_outcome
sample_search(int32_t no, double x, double delta, int64_t terms, double result)
{
	case_outcome c = {no, 2, x, delta, true, terms, result, nullptr, nullptr};
	return c;
}

const int sample_cases = 12;

static inline void
sample_batch(case_outcome *b)
{
	int i = 0;
	b[i++] = sample_sum(1, 1.25, 5);
	b[i++] = sample_sum(2, 3.14159265358979, 12);
	b[i++] = sample_search(3, 0.5, 1e-6, 2 + 5, cos_N(0.5, 5));
	b[i++] = sample_search(4, 0, 1, -1, -1.0);
	b[i++] = case_outcome{5, 3, 1, 1, false, 0, 0, nullptr, nullptr};
	b[i++] = sample_sum(6, 2, 1000);
	b[i++] = sample_search(7, 1.5, -1, 0, 0.0);
	b[i++] = sample_sum(8, 0, 3);
	b[i++] = sample_search(9, 1, 1, 2 + 16, -__builtin_inf());
	b[i++] = sample_sum(10, 10, 16);
	b[i++] = sample_sum(11, -6, 4);
	b[i++] = sample_sum(12, 0.25, 2);
}

#endif
