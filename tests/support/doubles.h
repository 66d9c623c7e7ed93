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
#include "number_text.h"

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

/* Room for an iteration's trace lines, which drop throws away. */
inline void
drop(trace_sink &t)
{
	static char room[trace_room];
	t.p = room;
	t.end = room + sizeof room;
}

/*
 * The trace made in full, as the program makes it, and thrown away: a
 * sink with no room, which drop gives.
 */
inline trace_sink
dropped_trace()
{
	return trace_sink{nullptr, nullptr, false, drop, nullptr};
}

#endif
