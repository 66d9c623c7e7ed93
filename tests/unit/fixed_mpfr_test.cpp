// The fixed-point writer at the result line's precisions, 3 and 12,
// against an exact oracle built on MPFR: the double's exact value
// printed by MPFR with the precision's decimals, rounded to nearest with
// ties to even, as glibc rounds it.  The values are the hard ones of its
// groups of three decimals: binary ties, decimal ties just off a double,
// last groups that carry into the point, the integer part and all 9s,
// tiny magnitudes, values past 10 and 2^32, each with its neighbours and
// its negative.  Zeros, infinities and NaN are worked out by hand.
#include <gtest/gtest.h>

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "fixed.h"
#include "support.h"

namespace {

#if NUMBER_TEXT_FAST
// v with prec decimals by MPFR: exact, since 53 bits hold any double.
std::string
oracle_text(double v, int prec)
{
	mpfr_t x;
	char buf[512];

	mpfr_init2(x, 53);
	mpfr_set_d(x, v, MPFR_RNDN);
	mpfr_snprintf(buf, sizeof buf, "%.*RNf", prec, x);
	mpfr_clear(x);
	return buf;
}

// v's text and bits, for messages.
std::string
described(double v)
{
	char buf[64];
	std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
	return buf;
}

// The writer's text: put_fixed's for a fast_value v, and the leaf and
// unit writers' where they take v.
template <int P>
void
expect_writers(double v, const std::string &want)
{
	char buf[64];
	if (fast_value(v)) {
		char *e = put_fixed(buf, v, P);
		EXPECT_EQ(want, std::string(buf, e)) << "put_fixed of " << described(v);
	}
	char *e = fixed_text<true, P>(buf, v, P);
	if (e != nullptr) {
		EXPECT_EQ(want, std::string(buf, e)) << "leaf writer of " << described(v);
	}
	e = fixed_unit<P>(buf, v);
	if (e != nullptr) {
		EXPECT_EQ(want, std::string(buf, e)) << "unit writer of " << described(v);
	}
}

struct HardRow {
	const char *name;
	double v;
};

class GroupsByOracle : public ::testing::TestWithParam<HardRow> {};

TEST_P(GroupsByOracle, AtThreeAndTwelve)
{
	double v0 = GetParam().v;
	for (double v : {v0, std::nextafter(v0, inf), std::nextafter(v0, -inf)})
		for (double s : {v, -v}) {
			expect_writers<3>(s, oracle_text(s, 3));
			expect_writers<12>(s, oracle_text(s, 12));
		}
}

INSTANTIATE_TEST_SUITE_P(Hard, GroupsByOracle, ::testing::Values(
    HardRow{"BinaryTieAtThreeEven", 0.0625},
    HardRow{"BinaryTieAtThreeOdd", 0.1875},
    HardRow{"BinaryTieAtThreeLast", 0.9375},
    HardRow{"BinaryTieAtThreePastTen", 19.9375},
    HardRow{"BinaryTieAtTwelveEven", 0.0001220703125},
    HardRow{"BinaryTieAtTwelveOdd", 0.0003662109375},
    HardRow{"BinaryTieAtTwelveNearOne", 0.9998779296875},
    HardRow{"BinaryTieAtTwelveNearTen", 9.9998779296875},
    HardRow{"DecimalTieAtThree", 0.0005},
    HardRow{"CarryAtThreeIntoOne", 0.9995},
    HardRow{"CarryAtThreeIntoTen", 9.9995},
    HardRow{"CarryAtThreeMidText", 1.2345},
    HardRow{"CarryAtTwelveIntoOne", 0.9999999999995},
    HardRow{"CarryAtTwelveIntoTen", 9.9999999999995},
    HardRow{"CarryAtTwelvePastTen", 99.9999999999995},
    HardRow{"CarryAtTwelveMidText", 0.1234567899995},
    HardRow{"TinyHalfAtTwelve", 5e-13},
    HardRow{"TinyUnitAtTwelve", 1e-12},
    HardRow{"TinyHalfAtThree", 0.0004999999999999999},
    HardRow{"BelowTheSplit", 0.00048828125},
    HardRow{"TieAndTheLeastBit", 0.0006103515625 + 0x1p-61},
    HardRow{"BelowTheUnitLow", 0.00390625},
    HardRow{"AtTheUnitTop", 8.0},
    HardRow{"TheLeastNormal", 2.2250738585072014e-308},
    HardRow{"TheLeastSubnormal", 4.9406564584124654e-324},
    HardRow{"PastTen", 123.4567890123455},
    HardRow{"BelowTwoTo32", 4294967295.9999995},
    HardRow{"PastTwoTo32", 4294967296.5},
    HardRow{"BelowTwoTo63", 9.2233720368547748e18},
    HardRow{"PastTwoTo63", 1e19},
    HardRow{"Huge", 1e300}), CaseName());

struct SpecialRow {
	const char *name;
	double v;
	const char *three, *twelve;
};

class GroupsByHand : public ::testing::TestWithParam<SpecialRow> {};

TEST_P(GroupsByHand, AtThreeAndTwelve)
{
	const SpecialRow &r = GetParam();
	expect_writers<3>(r.v, r.three);
	expect_writers<12>(r.v, r.twelve);
}

INSTANTIATE_TEST_SUITE_P(Special, GroupsByHand, ::testing::Values(
    SpecialRow{"Zero", 0.0, "0.000", "0.000000000000"},
    SpecialRow{"NegativeZero", -0.0, "-0.000", "-0.000000000000"},
    SpecialRow{"Infinity", std::numeric_limits<double>::infinity(), "inf", "inf"},
    SpecialRow{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-inf", "-inf"},
    SpecialRow{"NaN", std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
    SpecialRow{"NegativeNaN", -std::numeric_limits<double>::quiet_NaN(), "-nan", "-nan"}),
    CaseName());
#endif

}  // namespace
