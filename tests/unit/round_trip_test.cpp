// put_round_trip: the layout of its text (round_trip.h), and the hard
// doubles, the same bytes on every build (the Windows one runs this
// under Wine).  Each hard text was worked out by hand at the first two
// rows, and by two oracles for all: Python's repr, laid out as
// round_trip.h says, and the MPFR one of round_trip_oracle_test.cpp,
// which also runs that table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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


// A text that a double was read from is copied only where it is the text
// that would be made: the same bytes either way.  The rows are texts of
// put_round_trip's layout with 15 digits or fewer, which it copies, and
// texts beside them that it must make anew: 16 digits (2^53 + 1 reads as
// 2^53), a fifth zero after the point, trailing zeros, a plus sign, a
// one-digit or padded exponent, an exponent that belongs in plain
// notation, a subnormal, an overflow.
std::string
made_from(const std::string &tok)
{
	char buf[round_trip_max], *end;
	std::string t = tok + " ";
	double v = std::strtod(t.c_str(), &end);
	EXPECT_EQ(t.c_str() + tok.size(), end) << tok;
	int n = put_round_trip_text(buf, v, t.c_str());
	EXPECT_EQ(std::strlen(buf), static_cast<std::size_t>(n)) << tok;
	return buf;
}

std::string
made(const std::string &tok)
{
	char buf[round_trip_max];
	put_round_trip(buf, std::strtod(tok.c_str(), nullptr));
	return buf;
}

TEST(RoundTripText, CopiedOnlyWhereItIsTheText)
{
	for (const char *tok : {"-0.422801", "0.5", "0.0001", "0.000123456789012345", "5", "120",
	    "12000000000000000", "123456789012345", "5.24e-11", "1e-05", "1e+17", "-9.99e+307",
	    "2.2250738585072014e-308", "9007199254740993", "1234567890123456", "0.00001",
	    "0.500000", "1.0", "007", "+5", "5.", ".5", "1e-5", "1e-005", "1e+016", "1E-05",
	    "100000000000000000", "4.9e-324", "1e-310", "1e309", "0", "-0", "0.0",
	    "1.23e+02", "123456789012345e5"})
		EXPECT_EQ(made(tok), made_from(tok)) << tok;
}

// The same for random texts of every layout, canonical or not.
TEST(RoundTripText, RandomTextsAsMade)
{
	std::uint64_t r = 88172645463325252u;
	auto next = [&r](unsigned n) {
		r ^= r << 13;
		r ^= r >> 7;
		r ^= r << 17;
		return static_cast<unsigned>(r % n);
	};
	for (int k = 0; k < 200000; k++) {
		std::string d, t = next(2) ? "-" : "";
		for (unsigned n = 1 + next(17); n > 0; n--)
			d += static_cast<char>('0' + (next(4) == 0 ? 0 : next(10)));
		unsigned point = next(static_cast<unsigned>(d.size()) + 2);
		if (point == 0 && next(2)) {
			t.append("0.");
			t.append(next(6), '0');
			t.append(d);
		} else if (point < d.size()) {
			t.append(d, 0, point);
			t.push_back('.');
			t.append(d, point, std::string::npos);
		} else
			t.append(d);
		if (next(3) == 0) {
			int x = static_cast<int>(next(700)) - 350;
			t.append(x >= 0 && next(2) ? "e+" : "e");
			t.append(std::to_string(x));
		}
		ASSERT_EQ(made(t), made_from(t)) << t;
	}
}

}  // namespace
