// The study's rows: a report row per case, each double in its fewest
// round-trip digits (round_trip_test.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "outcome.h"
#include "report.h"
#include "support.h"

namespace {

case_outcome
outcome(std::int32_t type, double x, double p, std::int64_t terms, double result)
{
	case_outcome c{};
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
