// The study's numbers and rows: each double in its fewest round-trip
// digits, the same text on every build, and a report row per case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "outcome.h"
#include "report.h"
#include "round_trip.h"
#include "support.h"

namespace {

struct RoundTripCase {
	const char *name;
	double v;
	const char *want;
};

void
PrintTo(const RoundTripCase &c, std::ostream *os)
{
	*os << c.name;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, FewestDigitsThatReadBack)
{
	const RoundTripCase &c = GetParam();
	char buf[round_trip_max];
	std::memset(buf, 'x', sizeof buf);
	int n = put_round_trip(buf, c.v);
	EXPECT_STREQ(c.want, buf);
	EXPECT_EQ(std::strlen(c.want), static_cast<std::size_t>(n));
}

// The edges of the plain form (-4 <= X < 17), of the digit count (1, 16,
// 17), of the exponent's width, and the values no digits stand for.
INSTANTIATE_TEST_SUITE_P(Table, RoundTripTest, ::testing::Values(
    RoundTripCase{"zero", 0.0, "0"},
    RoundTripCase{"minus_zero", -0.0, "-0"},
    RoundTripCase{"one", 1.0, "1"},
    RoundTripCase{"minus_one", -1.0, "-1"},
    RoundTripCase{"hundred", 100.0, "100"},
    RoundTripCase{"two_point_nine", 2.9, "2.9"},
    RoundTripCase{"minus_half", -0.5, "-0.5"},
    RoundTripCase{"tenth", 0.1, "0.1"},
    RoundTripCase{"tenth_plus_fifth", 0.1 + 0.2, "0.30000000000000004"},
    RoundTripCase{"third", 1.0 / 3.0, "0.3333333333333333"},
    RoundTripCase{"plain_smallest_exponent", 0.0001, "0.0001"},
    RoundTripCase{"plain_smallest_exponent_2", 0.00012, "0.00012"},
    RoundTripCase{"first_exponent_form", 0.00001, "1e-05"},
    RoundTripCase{"exponent_form_digits", -1.5e-5, "-1.5e-05"},
    RoundTripCase{"ten_to_ten", 1e10, "10000000000"},
    RoundTripCase{"plain_largest_exponent", 1e16, "10000000000000000"},
    RoundTripCase{"two_to_53", 9007199254740992.0, "9007199254740992"},
    RoundTripCase{"first_exponent_form_up", 1e17, "1e+17"},
    RoundTripCase{"seventeen_digits_up", 123456789012345680.0, "1.2345678901234568e+17"},
    RoundTripCase{"three_digit_exponent", 1e100, "1e+100"},
    RoundTripCase{"largest", 1.7976931348623157e308, "1.7976931348623157e+308"},
    RoundTripCase{"smallest_normal", -2.2250738585072014e-308, "-2.2250738585072014e-308"},
    RoundTripCase{"smallest_subnormal", 4.9406564584124654e-324, "5e-324"},
    RoundTripCase{"wrapped_sum", 3608.437823710694, "3608.437823710694"},
    RoundTripCase{"inf", inf, "inf"},
    RoundTripCase{"minus_inf", -inf, "-inf"},
    RoundTripCase{"nan", nan, "nan"},
    RoundTripCase{"minus_nan", -nan, "nan"}),
    [](const ::testing::TestParamInfo<RoundTripCase> &i) { return std::string(i.param.name); });

// Each value at its longest: 17 digits, a sign and a three-digit exponent.
TEST(RoundTrip, FitsItsRoom)
{
	char buf[round_trip_max];
	EXPECT_EQ(24, put_round_trip(buf, -1.2345678901234567e-308));
	EXPECT_STREQ("-1.2345678901234567e-308", buf);
}

case_outcome
outcome(std::int32_t type, double x, double p, std::int64_t terms, double result)
{
	case_outcome c;
	c.case_no = 2147483647;
	c.type = type;
	c.x = x;
	c.parameter = p;
	c.evaluated = type == 1 || type == 2;
	c.terms = terms;
	c.result = result;
	return c;
}

std::string
row(const case_outcome &c)
{
	char buf[report_row_max];
	int n = report_row(buf, c);
	EXPECT_EQ(std::strlen(buf), static_cast<std::size_t>(n));
	return buf;
}

// The stream adds the CR itself where lines end in CR LF.
const std::string eol = crlf_lines ? "\n" : "\r\n";

TEST(ReportRow, UnknownTypeHasFiveEmptyColumns)
{
	EXPECT_EQ("2147483647,-2147483648,-1.5,nan,,,,," + eol,
	    row(outcome(INT32_MIN, -1.5, nan, 0, 0.0)));
}

TEST(ReportRow, NoTermsAfterASearchThatEndedWithMinusOne)
{
	EXPECT_EQ("2147483647,2,0,1,,-1,1,-2,no" + eol, row(outcome(2, 0.0, 1.0, -1, -1.0)));
}

// 2 + (2^31 - 1) terms: more than 32 bits, and a wrapped factorial among them.
TEST(ReportRow, LongestTermCountIsWrapped)
{
	EXPECT_EQ("2147483647,1,0,2147483647,2147483649,nan,1,nan,yes" + eol,
	    row(outcome(1, 0.0, 2147483647.0, 2147483649, nan)));
}

// 7 terms hold 12!, which fits in 32 bits; 8 terms hold 14!, which wraps.
TEST(ReportRow, WrappedFromEightTerms)
{
	EXPECT_EQ("2147483647,1,0,5,7,1,1,0,no" + eol, row(outcome(1, 0.0, 5.0, 7, 1.0)));
	EXPECT_EQ("2147483647,1,0,6,8,1,1,0,yes" + eol, row(outcome(1, 0.0, 6.0, 8, 1.0)));
}

// The longest row fits its room: every number at its longest.
TEST(ReportRow, LongestFits)
{
	double v = -1.2345678901234567e-308;
	std::string want = "2147483647,-2147483648,-1.2345678901234567e-308,-1.2345678901234567e-308,"
	    "2147483649,-1.2345678901234567e-308,1,-1,yes" + eol;
	case_outcome c = outcome(INT32_MIN, v, v, 2147483649, v);
	c.evaluated = true;
	EXPECT_EQ(want, row(c));
	EXPECT_LT(want.size() + 1, static_cast<std::size_t>(report_row_max));
}

}  // namespace
