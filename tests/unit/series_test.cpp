#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include "cos_series.h"
#include "series_sum.h"
#include "support.h"

namespace {


// v in decimal and, in parentheses, in hex.
std::string
both(double v)
{
	std::ostringstream s;
	s << v << " (" << std::hexfloat << v << ")";
	return s.str();
}

// Same value, telling +0 from -0; any NaN matches any NaN.
::testing::AssertionResult
Same(double want, double got)
{
	if ((std::isnan(want) && std::isnan(got)) ||
	    std::bit_cast<std::uint64_t>(want) == std::bit_cast<std::uint64_t>(got))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "expected " << both(want) << ", got " << both(got);
}

struct PowerCase {
	double x;
	std::int32_t e;
	double want;
};

std::string
name(const PowerCase &c)
{
	return "x_" + name_of(c.x) + "_e_" + name_of(c.e);
}

void
PrintTo(const PowerCase &c, std::ostream *os)
{
	*os << name(c);
}

class PowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerTest, Value)
{
	const PowerCase &c = GetParam();
	EXPECT_TRUE(Same(c.want, power(c.x, c.e))) << "power(" << c.x << ", " << c.e << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, PowerTest, ::testing::Values(
    PowerCase{2.0, 0, 1.0}, PowerCase{0.0, 0, 1.0}, PowerCase{nan, 0, 1.0},
    PowerCase{inf, 0, 1.0}, PowerCase{3.0, 1, 3.0}, PowerCase{3.0, 2, 9.0},
    PowerCase{-2.0, 3, -8.0}, PowerCase{2.0, 10, 1024.0},
    PowerCase{-0.0, 2, 0.0}, PowerCase{-0.0, 3, -0.0},
    // 2^-1074 is the least subnormal; half of it rounds to even, to 0.
    PowerCase{0.5, 1074, 0x1p-1074}, PowerCase{0.5, 1075, 0.0},
    PowerCase{2.0, 1024, inf}, PowerCase{-2.0, 1025, -inf},
    PowerCase{nan, 2, nan}, PowerCase{-inf, 2, inf}), CaseName());

struct FactorialCase {
	std::int32_t k;
	std::int32_t want;
};

std::string
name(const FactorialCase &c)
{
	return "k_" + name_of(c.k);
}

void
PrintTo(const FactorialCase &c, std::ostream *os)
{
	*os << name(c);
}

class FactorialTest : public ::testing::TestWithParam<FactorialCase> {};

TEST_P(FactorialTest, WrapsModulo2To32)
{
	EXPECT_EQ(GetParam().want, factorial(GetParam().k)) << "factorial(" << GetParam().k << ")";
}

// 13! = 6227020800 = 4294967296 + 1932053504; 14 * 1932053504 mod 2^32 =
// 1278945280; 17! mod 2^32 = 4006445056, read as signed -288522240;
// 32! holds 2^31 times an odd number; 34! holds 2^32.
INSTANTIATE_TEST_SUITE_P(Table, FactorialTest, ::testing::Values(
    FactorialCase{0, 1}, FactorialCase{1, 1}, FactorialCase{2, 2}, FactorialCase{4, 24},
    FactorialCase{12, 479001600}, FactorialCase{13, 1932053504},
    FactorialCase{14, 1278945280}, FactorialCase{17, -288522240},
    FactorialCase{32, INT32_MIN}, FactorialCase{33, INT32_MIN}, FactorialCase{34, 0},
    FactorialCase{35, 0}, FactorialCase{1000, 0}, FactorialCase{INT32_MAX, 0}), CaseName());

// The carried series divides each term by its entry of series_divisor:
// the defining denominator, factorial(2k) as a double, bit for bit, for
// every k that the series reaches.
class SeriesDivisorTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(SeriesDivisorTest, IsTheWrappedFactorial)
{
	std::int32_t k = GetParam();
	EXPECT_TRUE(Same(static_cast<double>(factorial(2 * k)), series_divisor[k])) << "k = " << k;
}

INSTANTIATE_TEST_SUITE_P(Table, SeriesDivisorTest, ::testing::Range(0, series_k_max + 1),
    [](const ::testing::TestParamInfo<std::int32_t> &p) { return "k_" + name_of(p.param); });

struct CosNCase {
	double x;
	std::int32_t n;
	double want;
};

std::string
name(const CosNCase &c)
{
	return "x_" + name_of(c.x) + "_n_" + name_of(c.n);
}

void
PrintTo(const CosNCase &c, std::ostream *os)
{
	*os << name(c);
}

class CosNTest : public ::testing::TestWithParam<CosNCase> {};

TEST_P(CosNTest, Value)
{
	const CosNCase &c = GetParam();
	EXPECT_TRUE(Same(c.want, cos_N(c.x, c.n))) << "cos_N(" << c.x << ", " << c.n << ")";
}

// The sums as the series forms them, one rounded step at a time.
const double s1 = 0.5 + 1.0 / 24;
const double s2 = s1 - 1.0 / 720;

INSTANTIATE_TEST_SUITE_P(Table, CosNTest, ::testing::Values(
    CosNCase{1.0, 0, 0.5}, CosNCase{1.0, -1, 0.5}, CosNCase{1.0, INT32_MIN, 0.5},
    CosNCase{2.0, 0, -1.0}, CosNCase{1.0, 1, s1}, CosNCase{1.0, 2, s2},
    CosNCase{-1.0, 2, s2}, CosNCase{0.0, 0, 1.0}, CosNCase{0.0, 15, 1.0},
    CosNCase{-0.0, 15, 1.0},
    // From exponent 34 the wrapped factorial is 0: 0/0 for x = 0, and
    // 1/0 subtracted for x = 1; the next term, added, makes inf - inf.
    CosNCase{0.0, 16, nan}, CosNCase{1.0, 16, -inf}, CosNCase{1.0, 17, nan},
    CosNCase{1.0, INT32_MAX, nan}, CosNCase{1e-300, INT32_MAX, nan},
    CosNCase{nan, 0, nan}, CosNCase{inf, 0, -inf}, CosNCase{inf, 1, nan}), CaseName());

struct CosDeltaCase {
	double x;
	double delta;
	double want;
	int iterations;
	int terms;	// in want: n + 2 for cos_N(x, n), 0 for the fixed 0, -1 for the -1
};

std::string
name(const CosDeltaCase &c)
{
	return "x_" + name_of(c.x) + "_delta_" + name_of(c.delta);
}

void
PrintTo(const CosDeltaCase &c, std::ostream *os)
{
	*os << name(c);
}

class CosDeltaTest : public ::testing::TestWithParam<CosDeltaCase> {};

// The result, and the number of iterations that the trace shows.
TEST_P(CosDeltaTest, ResultAndIterations)
{
	const CosDeltaCase &c = GetParam();
	double got;
	std::string trace = trace_of(c.x, c.delta, &got);
	EXPECT_TRUE(Same(c.want, got)) << "cos_delta(" << c.x << ", " << c.delta << ")";
	EXPECT_EQ(2 + 2 * c.iterations, std::count(trace.begin(), trace.end(), '\n'));
}

// cos_delta_terms: the same result, and the terms in it.
TEST_P(CosDeltaTest, TermsOfTheResult)
{
	const CosDeltaCase &c = GetParam();
	int terms = -2;
	double got = cos_delta_terms(c.x, c.delta, nullptr, &terms);
	EXPECT_TRUE(Same(c.want, got)) << "cos_delta_terms(" << c.x << ", " << c.delta << ")";
	EXPECT_EQ(c.terms, terms);
}

INSTANTIATE_TEST_SUITE_P(Table, CosDeltaTest, ::testing::Values(
    CosDeltaCase{0.0, 0.5, 1.0, 2, 4}, CosDeltaCase{0.7, -1.0, 0.0, 1, 0},
    CosDeltaCase{0.0, 0.0, 1.0, 2, 4}, CosDeltaCase{0.0, 1.0, -1.0, 16, -1},
    CosDeltaCase{1.0, 1.0, -inf, 16, 18}, CosDeltaCase{1.0, inf, -1.0, 17, -1},
    CosDeltaCase{1.0, 0.5, s2, 2, 4}, CosDeltaCase{1.0, nan, -1.0, 17, -1},
    CosDeltaCase{nan, 0.5, -1.0, 2, -1}), CaseName());

TEST(CosDeltaTrace, HeaderThenOnePairPerIteration)
{
	double got;
	EXPECT_EQ("-------------\nDetla: 0.500000\n"
	    "CosN: 0.000000\nCosNMinus1: 0.000000\n"
	    "CosN: 1.000000\nCosNMinus1: 0.000000\n", trace_of(0.0, 0.5, &got));
	EXPECT_EQ(1.0, got);
}

}  // namespace
