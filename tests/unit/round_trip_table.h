// The hard doubles of the shortest writer and their texts, which
// round_trip_test.cpp checks on every build and
// round_trip_oracle_test.cpp puts to the MPFR oracle; a case of either
// table of round_trip_test.cpp.
#ifndef ROUND_TRIP_TABLE_H
#define ROUND_TRIP_TABLE_H

#include <cfloat>
#include <ostream>

struct HardDouble {
	const char *name;
	double v;
	const char *want;
};

inline void
PrintTo(const HardDouble &c, std::ostream *os)
{
	*os << c.name;
}

// Powers of two, whose gap below is half the gap above: the correctly
// rounded 16 digits of 2^-44, ...8015e-14, lie 4.87e-30 below it, past
// the 2^-98 of its lower half-gap, while ...802e-14, 5.13e-30 above,
// is within the 2^-97 of its upper one.  Exact ties between two 17-digit
// texts, which go to the even digit (msvcrt's "%.16e" goes away from
// zero).  The subnormals of one and two digits (10 2^-1074 is 4.94e-323,
// whose one digit 5e-323 is within its half-gap), the extremes, and
// texts made short by a multiple of ten.
inline constexpr HardDouble hard_doubles[] = {
	{"two_to_minus_44", 0x1p-44, "5.684341886080802e-14"},
	{"tie_to_even_down", 1587334348895390.25, "1587334348895390.2"},
	{"tie_to_even_down_negative", -1587334348895390.25, "-1587334348895390.2"},
	{"tie_to_even_down_2", 1125899906842624.25, "1125899906842624.2"},
	{"tie_to_even_up", 1125899906842624.75, "1125899906842624.8"},
	{"two_to_minus_1017", 0x1p-1017, "7.120236347223045e-307"},
	{"two_to_minus_97", 0x1p-97, "6.310887241768095e-30"},
	{"two_to_89", 0x1p89, "6.189700196426902e+26"},
	{"two_to_976", 0x1p976, "6.386688990511104e+293"},
	{"two_to_1023", 0x1p1023, "8.98846567431158e+307"},
	{"least_subnormal", 0x1p-1074, "5e-324"},
	{"two_least_subnormals", 0x1p-1073, "1e-323"},
	{"three_least_subnormals", 0x1.8p-1073, "1.5e-323"},
	{"ten_least_subnormals", 0x1.4p-1071, "5e-323"},
	{"greatest_subnormal", 0x0.fffffffffffffp-1022, "2.225073858507201e-308"},
	{"least_normal", DBL_MIN, "2.2250738585072014e-308"},
	{"greatest", DBL_MAX, "1.7976931348623157e+308"},
	{"nearest_ten_to_23", 1e23, "1e+23"},
	{"ten_to_22", 1e22, "1e+22"},
	{"two_to_53_and_2", 0x1.0000000000001p53, "9007199254740994"},
	// Where pow10_wide.py finds 4V's fraction least: 1.47 2^-66 at
	// q = 664, 5.5 2^-66 at q = 163.
	{"least_fraction_of_the_proof", 0x1.f92bacb3cb40cp+716, "6.802601037806062e+215"},
	{"least_fraction_of_the_proof_2", 0x1.3de005bd620dfp+215, "6.538311315939327e+64"},
};

#endif
