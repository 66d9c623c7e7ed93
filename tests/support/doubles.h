/*
 * What the tests, the bit printer and the benchmarks say of doubles: the
 * bits of one and back, the infinity and a quiet NaN, and a trace sink
 * that formats every line and drops it.  Only C headers: see
 * cos_series.h.
 */
#ifndef DOUBLES_H
#define DOUBLES_H

#include <stdint.h>
#include <string.h>

#include "cos_series.h"

inline uint64_t
bits(double v)
{
	uint64_t b;
	memcpy(&b, &v, sizeof b);
	return b;
}

inline double
from_bits(uint64_t b)
{
	double v;
	memcpy(&v, &b, sizeof v);
	return v;
}

/*
 * In the unnamed namespace, where the tests' own names are: a test's
 * unqualified nan is this one, not the C library's nan().
 */
namespace {
const double inf = from_bits(0x7ff0000000000000u);
const double nan = from_bits(0x7ff8000000000000u);
}  // namespace

inline void
drop(void *, const char *, int)
{
}

/* The trace made in full, as the program makes it, and thrown away. */
const trace_sink dropped_trace{drop, nullptr};

#endif
