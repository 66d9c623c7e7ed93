// put_round_trip: the layout of its text (round_trip.h), and the hard
// doubles, the same bytes on every build (the Windows one runs this
// under Wine).  Each hard text was worked out by hand at the first two
// rows, and by two oracles for all: Python's repr, laid out as
// round_trip.h says, and the MPFR one of round_trip_oracle_test.cpp,
// which also runs that table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "round_trip.h"
#include "round_trip_table.h"
#include "support.h"

namespace {

class RoundTripTest : public ::testing::TestWithParam<HardDouble> {};

TEST_P(RoundTripTest, FewestDigitsThatReadBack)
{
	const HardDouble &c = GetParam();
	char buf[round_trip_max];
	std::memset(buf, 'x', sizeof buf);
	int n = put_round_trip(buf, c.v);
	EXPECT_STREQ(c.want, buf);
	EXPECT_EQ(std::strlen(c.want), static_cast<std::size_t>(n));
}

// The edges of the plain form (-4 <= X < 17), of the digit count (1, 16,
// 17), of the exponent's width, and the values no digits stand for.
INSTANTIATE_TEST_SUITE_P(Layout, RoundTripTest, ::testing::Values(
    HardDouble{"zero", 0.0, "0"},
    HardDouble{"minus_zero", -0.0, "-0"},
    HardDouble{"one", 1.0, "1"},
    HardDouble{"minus_one", -1.0, "-1"},
    HardDouble{"hundred", 100.0, "100"},
    HardDouble{"two_point_nine", 2.9, "2.9"},
    HardDouble{"minus_half", -0.5, "-0.5"},
    HardDouble{"tenth", 0.1, "0.1"},
    HardDouble{"tenth_plus_fifth", 0.1 + 0.2, "0.30000000000000004"},
    HardDouble{"third", 1.0 / 3.0, "0.3333333333333333"},
    HardDouble{"plain_smallest_exponent", 0.0001, "0.0001"},
    HardDouble{"plain_smallest_exponent_2", 0.00012, "0.00012"},
    HardDouble{"first_exponent_form", 0.00001, "1e-05"},
    HardDouble{"exponent_form_digits", -1.5e-5, "-1.5e-05"},
    HardDouble{"ten_to_ten", 1e10, "10000000000"},
    HardDouble{"plain_largest_exponent", 1e16, "10000000000000000"},
    HardDouble{"two_to_53", 9007199254740992.0, "9007199254740992"},
    HardDouble{"first_exponent_form_up", 1e17, "1e+17"},
    HardDouble{"seventeen_digits_up", 123456789012345680.0, "1.2345678901234568e+17"},
    HardDouble{"three_digit_exponent", 1e100, "1e+100"},
    HardDouble{"largest", 1.7976931348623157e308, "1.7976931348623157e+308"},
    HardDouble{"smallest_normal", -2.2250738585072014e-308, "-2.2250738585072014e-308"},
    HardDouble{"smallest_subnormal", 4.9406564584124654e-324, "5e-324"},
    HardDouble{"wrapped_sum", 3608.437823710694, "3608.437823710694"},
    HardDouble{"inf", inf, "inf"},
    HardDouble{"minus_inf", -inf, "-inf"},
    HardDouble{"nan", nan, "nan"},
    HardDouble{"minus_nan", -nan, "nan"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Hard, RoundTripTest, ::testing::ValuesIn(hard_doubles), CaseName());

// Each value at its longest: 17 digits, a sign and a three-digit exponent.
TEST(RoundTrip, FitsItsRoom)
{
	char buf[round_trip_max];
	EXPECT_EQ(24, put_round_trip(buf, -1.2345678901234567e-308));
	EXPECT_STREQ("-1.2345678901234567e-308", buf);
}


}  // namespace
